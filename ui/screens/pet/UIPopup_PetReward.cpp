/*
 * Shows a list of pets as covered cards and counts how many have been uncovered. Awake wraps the
 * card built with the window, and Open hides surplus cards, copies the card template when there
 * are too few, and fills one card per pet. A tap on a cover reaches OnOpenCard through the
 * callback given in AddCard, while the action button uncovers the rest in one go. Both paths
 * compare _openCardCnt with _allCardCnt, which decides the button's label and whether its next
 * press closes the popup.
 */
#include "ui/screens/pet/UIPopup_PetReward.h"

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Templates.h"
#include "framework/MyDebug.h"
#include "runtime/Format.h"
#include "shell/Extensions.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cPetBasicTable.h"
#include "tables/gen/cPetResourceTable.h"
#include "ui/framework/UIManager.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/pet/PetRules.h"

namespace VORN {

namespace pet_reward_types {
VORN_REGISTER_TYPE(UIPopup_PetReward)
}  // namespace pet_reward_types

namespace pet_local_UIPopup_PetReward {

// The card the popup copies for every pet past its first.
constexpr const char* kPetRewardCard = "UIPopup_PetReward_Card";

// Its face (background, icon, new mark, name), then its cover.
void BuildPetRewardCard(engine::GameObject& card) {
  // The order of creation is a contract with cPetCardInfo, which finds parts by position: Face is
  // child 0 and Cover child 1, and inside Face come BG 0, Icon 1, New 2 and Name 3. A part added
  // in between shifts those indexes.
  engine::EnsureRectTransform(&card)->SetSizeDelta({180.0f, 240.0f});
  const auto part = [](engine::GameObject& parent, const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent.transform(), false);
    engine::EnsureRectTransform(go)->SetSizeDelta({180.0f, 240.0f});
    return go;
  };
  engine::GameObject* face = part(card, "Face");
  engine::GameObject* bg = part(*face, "BG");
  bg->AddComponent<Arvelin::UIImage>();
  bg->AddComponent<engine::Animator>();
  part(*face, "Icon")->AddComponent<Arvelin::UIImage>();
  part(*face, "New")->AddComponent<Arvelin::UIImage>();
  part(*face, "Name")->AddComponent<Arvelin::UITextTMP>();
  engine::GameObject* cover = part(card, "Cover");
  cover->AddComponent<Arvelin::UIImage>();
  cover->AddComponent<Arvelin::UIButton>();
}

// Gives null for a null object or an index past the last child, so lookups can be chained: a
// missing face makes each lookup inside it null as well.
engine::GameObject* ChildAt(engine::GameObject* go, int i) {
  if (!go || i >= go->transform()->childCount()) return nullptr;
  engine::Transform* t = go->transform()->GetChild(i);
  return t ? t->gameObject() : nullptr;
}

}  // namespace pet_local_UIPopup_PetReward
using namespace pet_local_UIPopup_PetReward;

// Resolves the parts once, by child position. A part that is absent leaves its reference empty,
// which is why the users of these fields test them first.
UIPopup_PetReward::cPetCardInfo::cPetCardInfo(engine::GameObject& card, std::function<void()> onOpen) : _card(&card) {
  engine::GameObject* face = ChildAt(&card, 0);
  _face = face;
  if (engine::GameObject* bg = ChildAt(face, 0)) {
    imgBG = bg->GetComponent<Arvelin::UIImage>();
    animBG = bg->GetComponent<engine::Animator>();
  }
  if (engine::GameObject* icon = ChildAt(face, 1)) imgIcon = icon->GetComponent<Arvelin::UIImage>();
  if (engine::GameObject* fresh = ChildAt(face, 2)) imgNew = fresh->GetComponent<Arvelin::UIImage>();
  if (engine::GameObject* name = ChildAt(face, 3)) txtName = name->GetComponent<Arvelin::UITextTMP>();
  if (engine::GameObject* cover = ChildAt(&card, 1)) btnBlind = cover->GetComponent<Arvelin::UIButton>();
  if (Arvelin::UIButton* cover = btnBlind.Get()) {
    engine::Ref<Arvelin::UIButton> ref(cover);
    cover->onClick().AddListener([ref, onOpen] {
      // A cover that is already off is ignored, so one card cannot raise the opened count twice.
      if (!ref || !ref->gameObject()->activeSelf()) return;
      ref->gameObject()->SetActive(false);
      if (onOpen) onOpen();
    });
  }
}

// Turning the cover back on along with the face means a reused card starts covered again, whatever
// state its last showing left it in.
void UIPopup_PetReward::cPetCardInfo::Show() {
  if (_card) _card->SetActive(true);
  if (_face) _face->SetActive(true);
  if (btnBlind) btnBlind->gameObject()->SetActive(true);
}

void UIPopup_PetReward::cPetCardInfo::Hide() {
  if (_face) _face->SetActive(false);
  if (btnBlind) btnBlind->gameObject()->SetActive(false);
  if (_card) _card->SetActive(false);
}

void UIPopup_PetReward::DeclareFields(engine::WidgetFields<UIPopup_PetReward>& f) {
  using P = UIPopup_PetReward;
  f.Field("_objEfc", &P::_objEfc);
  f.Field("_btnAction", &P::_btnAction);
  f.Field("_btnAction/_txtBtnName", &P::_txtBtnName);
  f.Field("_cardList", &P::_cardList);
}

// The callback keeps a reference to the popup and tests it, since a card's button may still hold
// the listener when the popup is gone.
void UIPopup_PetReward::AddCard(engine::GameObject& card) {
  engine::Ref<UIPopup_PetReward> self(this);
  _petCards.push_back(std::make_unique<cPetCardInfo>(card, [self] {
    if (self) self->OnOpenCard();
  }));
}

void UIPopup_PetReward::Awake() {
  Arvelin::UIPopup::Awake();
  // The window's own card becomes entry 0, so Open has to copy the template only from the second
  // pet on.
  if (engine::GameObject* first = ChildAt(_cardList ? _cardList->gameObject() : nullptr, 0)) AddCard(*first);
  engine::Ref<UIPopup_PetReward> self(this);
  if (_btnAction) _btnAction->onClick().AddListener([self] {
    if (self) self->OnClickAction();
  });
}

VORN_OPEN_SHAPE(UIPopup_PetReward, Opt<std::vector<int64_t>>)
void UIPopup_PetReward::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  int at = 0;
  const auto pets = Extensions::ParseParameter<std::vector<int64_t>>(args_, at, {});
  // Starts as the full list size and is lowered below for each pet that has no table rows.
  _allCardCnt = static_cast<int32_t>(pets.size());
  if (_txtBtnName) _txtBtnName->SetText(TableManager::GetLocalizeString("UI_ALL_OPEN_BUTTON"));
  _openCardCnt = 0;
  // Cards are kept between showings and the list never shrinks. After a showing of five pets, one
  // of three hides entries 3 and 4 and reuses the first three.
  for (size_t i = pets.size(); i < _petCards.size(); ++i) _petCards[i]->Hide();
  const auto* original = dynamic_cast<const engine::GameObject*>(engine::AssetCatalogue::LoadAsset(kPetRewardCard));
  // Copies only the difference: with one card present and four pets to show, three copies are
  // made. The loop ends early when the template, the list or a copy is missing.
  while (original && _cardList && _petCards.size() < pets.size()) {
    engine::GameObject* copy = engine::GameObject::Instantiate(original, _cardList->transform());
    if (!copy) break;
    AddCard(*copy);
  }
  DataManager* dm = DataManager::inst();
  for (size_t j = 0; j < pets.size() && j < _petCards.size(); ++j) {
    cPetCardInfo& card = *_petCards[j];
    auto basic = detail::Row(TableManager::petBasicTable(), pets[j]);
    auto resource = detail::Row(TableManager::petResourceTable(), pets[j]);
    if (!basic || !resource) {
      // Hidden, or it would show the pet of an earlier showing and be waited for.
      MyDebug::LogErrorFormat("UIPopup_PetReward.Open : no pet records for {0}", {pets[j]});
      card.Hide();
      // The counter must match the cards that can be turned. With three pets and one lacking its
      // rows it falls to 2, and the second tap already changes the button's label.
      --_allCardCnt;
      continue;
    }
    const int32_t grade = static_cast<int32_t>(basic->PET_GRADE_TYPE);
    if (card.txtName) card.txtName->SetText(TableManager::GetLocalizeString(resource->PET_NAME_STRKEY.view()));
    bool fresh = false;
    // The new mark shows when the pet's index is in the model's list of new pets; without a data
    // manager no card gets it.
    if (dm)
      for (int64_t p : dm->PetData().NewPetIdxs()) fresh = fresh || p == pets[j];
    if (card.imgNew) card.imgNew->gameObject()->SetActive(fresh);
    card.Show();
    // The sprite may arrive after this loop has moved on or the card is gone, so the callback
    // holds its own reference to the image and not the card.
    engine::Ref<Arvelin::UIImage> icon = card.imgIcon;
    UIManagerSprites::LoadAtlasSprite(
        "UIAtlas_Icon_Pet", std::string(resource->ICON_ASSETKEY.view()),
        [icon](engine::Sprite* s) {
          if (icon && s) icon->SetSprite(s);
        },
        true);
    engine::Ref<Arvelin::UIImage> bg = card.imgBG;
    engine::Ref<engine::Animator> anim = card.animBG;
    // The grade is padded to two digits, so grade 3 asks for SPR_Frame_GradeBG_03.
    UIManagerSprites::LoadAtlasSprite("UIAtlas_Icon_Item", runtime::Format("SPR_Frame_GradeBG_{0:00}", {grade}),
                                      [bg, anim, grade](engine::Sprite* s) {
                                        if (bg && s) bg->SetSprite(s);
                                        // This does not depend on the sprite: the grade's
                                        // animation starts even if the frame picture could not be
                                        // loaded.
                                        if (anim) anim->Play(PetGradeEffectState(grade), 0, 0.0f);
                                      });
  }
}

// Called once per tapped cover. Only the tap that makes the two counts equal changes the label
// from opening all to confirming.
void UIPopup_PetReward::OnOpenCard() {
  ++_openCardCnt;
  if (_openCardCnt == _allCardCnt && _txtBtnName) _txtBtnName->SetText(TableManager::GetLocalizeString("UI_OK_BUTTON"));
}

void UIPopup_PetReward::OnClickAction() {
  // With everything uncovered the press closes the popup. An empty list gives 0 >= 0 and closes on
  // the first press.
  if (_openCardCnt >= _allCardCnt) {
    UIManager::CloseWindow<UIPopup_PetReward>(false);
    return;
  }
  // The covers below are switched off directly, without their click listeners, so OnOpenCard does
  // not run and the count has to be set by hand.
  _openCardCnt = _allCardCnt;
  if (_txtBtnName) _txtBtnName->SetText(TableManager::GetLocalizeString("UI_OK_BUTTON"));
  for (auto& card : _petCards)
    if (card->btnBlind) card->btnBlind->gameObject()->SetActive(false);
}

void UIPopup_PetReward::Close(engine::AnyArgs args_) {
  Arvelin::UIPopup::Close(std::move(args_));
  // Covered again for the next showing.
  for (auto& card : _petCards)
    if (card->btnBlind) card->btnBlind->gameObject()->SetActive(true);
}

// The effect object follows the window's visibility: it goes on after the base has shown the popup
// and off again in Hide.
void UIPopup_PetReward::Show() {
  Arvelin::UIPopup::Show();
  if (_objEfc) _objEfc->gameObject()->SetActive(true);
}

void UIPopup_PetReward::Hide() {
  Arvelin::UIPopup::Hide();
  if (_objEfc) _objEfc->gameObject()->SetActive(false);
}

void RegisterPetRewardTemplates() {
  engine::AssetCatalogue::RegisterTemplate(kPetRewardCard, [](engine::GameObject& root) { BuildPetRewardCard(root); });
  RegisterWindowTemplate<UIPopup_PetReward>([](engine::TemplateContext& t, UIPopup_PetReward& p) {
    // The first card is built by the same function as the copied template, so both have the child
    // order that cPetCardInfo relies on.
    BuildPetRewardCard(*t.Child("_cardList/Card"));
    if (auto* rt = p._btnAction ? engine::EnsureRectTransform(p._btnAction->gameObject()) : nullptr) {
      rt->SetSizeDelta({200.0f, 60.0f});
      rt->SetAnchoredPosition({0.0f, -280.0f});
    }
  });
}

}  // namespace VORN
