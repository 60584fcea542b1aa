// The web view test panel: fields that are no number count as 0, and one
// view is reused for every address.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/platform/ScriptedWebView.h"
#include "startup/WebViewTestPanel.h"

namespace {

using VORN::Experimental::WebView::Controller;
using VORN::Experimental::WebView::Temp;

// Builds one child object of the panel: created, hung under the parent, given a rect transform,
// then given the component of type T, which is returned.
template <class T>
T* Field(const char* name, engine::Transform* parent) {
  engine::GameObject* go = engine::GameObject::Create(name);
  go->transform()->SetParent(parent, false);
  engine::EnsureRectTransform(go);
  return go->AddComponent<T>();
}

class WebViewTestPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::Reset();
    backend = std::make_shared<engine::ScriptedWebView>();
    engine::WebView::SetBackend(backend);
    engine::GameObject* go = engine::GameObject::Create("Panel");
    // The panel stays inactive until the rectangle and all of its fields are assigned. The tests
    // expect the number fields to be filled from the rectangle once it is active, so both must be
    // in place before SetActive(true) and the one frame that follows.
    go->SetActive(false);
    panel = go->AddComponent<Controller>();
    engine::GameObject* rect = engine::GameObject::Create("rtWebView");
    panel->rtWebView = engine::EnsureRectTransform(rect);
    // These figures come back as text in the first test: x 10 reads "10" and height 200 reads
    // "200".
    panel->rtWebView->SetAnchoredPosition({10, 20});
    panel->rtWebView->SetSizeDelta({300, 200});
    panel->fldUrl = Field<engine::InputField>("fldUrl", go->transform());
    panel->tglUseFullScreen = Field<Arvelin::UIToggle>("tglUseFullScreen", go->transform());
    panel->tglUseToolBar = Field<Arvelin::UIToggle>("tglUseToolBar", go->transform());
    panel->fldRectPosX = Field<engine::InputField>("fldRectPosX", go->transform());
    panel->fldRectPosY = Field<engine::InputField>("fldRectPosY", go->transform());
    panel->fldRectWidth = Field<engine::InputField>("fldRectWidth", go->transform());
    panel->fldRectHeight = Field<engine::InputField>("fldRectHeight", go->transform());
    go->SetActive(true);
    engine::Engine::RunFrames(1, 1.0f / 60.0f);
  }
  void TearDown() override {
    // The engine is reset while the backend is still installed, and the backend is taken away
    // last.
    engine::Engine::Reset();
    engine::WebView::SetBackend(nullptr);
  }
  // Setting the text raises no change event, so the submit event fired here by hand is what makes
  // the panel react.
  static void Submit(engine::InputField* field, const std::string& text) {
    field->SetTextWithoutNotify(text);
    field->onSubmit().Invoke(text);
  }
  std::shared_ptr<engine::ScriptedWebView> backend;
  Controller* panel = nullptr;
};

TEST_F(WebViewTestPanel, FieldsStartFromTheRectangleAndANonNumberGivesZero) {
  EXPECT_EQ(panel->fldRectPosX->text(), "10");
  EXPECT_EQ(panel->fldRectHeight->text(), "200");
  // The text parses to 0, so x drops from 10 to 0 while y keeps its 20.
  Submit(panel->fldRectPosX.Get(), "abc");
  EXPECT_EQ(panel->rtWebView->anchoredPosition(), engine::Vector2(0, 20));
  Submit(panel->fldRectWidth.Get(), "450.5");
  EXPECT_EQ(panel->rtWebView->sizeDelta(), engine::Vector2(450.5f, 200));
  EXPECT_EQ(Temp::ToFloat(""), 0.0f);
  // Many float parsers accept this spelling and return a real NaN, which must not reach the
  // rectangle; here it counts as text that is no number.
  EXPECT_EQ(Temp::ToFloat("NaN"), 0.0f);
  EXPECT_EQ(Temp::ToFloat("-3.25"), -3.25f);
}

TEST_F(WebViewTestPanel, ShowingTwiceReusesTheOneView) {
  panel->fldUrl->SetTextWithoutNotify("https://a.example/");
  panel->OnClick_BtnShow();
  engine::WebView* first = panel->View();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->referenceRectTransform(), panel->rtWebView.Get());
  // With full screen on, the second showing has to detach the view from the rectangle it followed
  // the first time, hence the null reference below.
  panel->tglUseFullScreen->SetIsOn(true);
  panel->tglUseToolBar->SetIsOn(true);
  panel->fldUrl->SetTextWithoutNotify("https://b.example/");
  panel->OnClick_BtnShow();
  EXPECT_EQ(panel->View(), first);
  EXPECT_EQ(first->url(), "https://b.example/");
  EXPECT_TRUE(first->EmbeddedToolbarShown);
  EXPECT_EQ(first->referenceRectTransform(), nullptr);
  EXPECT_TRUE(first->isShown());
  // The view reports a request to close and gets true as the answer. From then on the panel holds
  // no view, so the pointer kept in first is not used again.
  EXPECT_TRUE(first->ReportCloseRequest());
  EXPECT_EQ(panel->View(), nullptr);
}

}  // namespace
