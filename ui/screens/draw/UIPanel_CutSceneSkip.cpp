/*
 * Lays skip buttons over a draw cutscene and, for a single hero, shows a card with portrait, name,
 * grade and job after a delay. Open picks the mode from its first argument and stores the skip
 * handler; both buttons lead to OnClick_Skip, which calls that handler only while skipping is
 * allowed. WaitSkipActive allows it later for a scene opened without buttons. The back key is
 * refused while the panel blocks it, but Close still goes through.
 */
#include "ui/screens/draw/UIPanel_CutSceneSkip.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Text.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/ext/EnumText.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cCharacterBasicTable.h"
#include "tables/gen/cCharacterResourceTable.h"
#include "ui/framework/UIManagerSprites.h"
#include "ui/framework/UIPartsGrid.h"
#include "ui/framework/UITemplates.h"
#include "ui/screens/shop/ShopWidgets.h"

namespace VORN {

VORN_REGISTER_TYPE(UIEntry_CutSceneCharInfo)
VORN_REGISTER_TYPE(UIPanel_CutSceneSkip)

namespace {

using TM = TableManager;
using shopui::Label;
using shopui::ShowIf;

// A type outside 0 to 2 gives an empty key, which Setup turns into an empty label instead of a
// string lookup.
std::string GradeKey(eNetCharacterType type) {
  switch (static_cast<int32_t>(type)) {
    case 0: return "UI_PILTER_NORMAL";
    case 1: return "UI_PILTER_RECRUIT";
    case 2: return "UI_PILTER_COLLECT";
    default: return {};
  }
}

}  // namespace

void UIEntry_CutSceneCharInfo::DeclareFields(engine::WidgetFields<UIEntry_CutSceneCharInfo>& f) {
  f.Field("_imgCharacter", &UIEntry_CutSceneCharInfo::_imgCharacter);
  f.Field("_imgJobIcon", &UIEntry_CutSceneCharInfo::_imgJobIcon);
  f.Field("_txtGrade", &UIEntry_CutSceneCharInfo::_txtGrade);
  f.Field("_txtName", &UIEntry_CutSceneCharInfo::_txtName);
  f.Field("_txtJobName", &UIEntry_CutSceneCharInfo::_txtJobName);
}

// Fills the card from a hero's table index. A missing argument leaves the index at 0, and an index
// without a basic row hides the card.
void UIEntry_CutSceneCharInfo::Setup(const engine::AnyArgs& args_) {
  int64_t index = 0;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(index);
  const auto hero = detail::Row(TM::characterBasicTable(), index);
  if (!hero) {
    gameObject()->SetActive(false);
    return;
  }
  Label(_txtName.Get(), TM::GetLocalizeString(hero->CHARACTER_NAME_STRKEY.str()));
  const std::string grade = GradeKey(hero->CHARACTER_TYPE);
  Label(_txtGrade.Get(), grade.empty() ? std::string() : TM::GetLocalizeString(grade));
  Label(_txtJobName.Get(), TM::GetLocalizeString("JOB_NAME_" + EnumText(hero->JOB_TYPE)));
  // The portrait takes two lookups: the hero's resource row gives an asset key, and that asset's
  // row gives the name to load. If either row is missing, the image keeps the sprite it has. The
  // reference is checked on arrival because the card may be gone by then.
  engine::Ref<engine::Image> portrait(_imgCharacter.Get());
  if (const auto resource = detail::Row(TM::characterResourceTable(), index))
    if (const auto asset = detail::Row(TM::assetTable(), resource->IMAGE_ASSETKEY.str()))
      UIManager::LoadAsset<engine::Sprite>(asset->ASSET_NAME.str(), std::function<void(engine::Sprite*)>(
                                                                        [portrait](engine::Sprite* s) {
                                                                          if (portrait && s) portrait->SetSprite(s);
                                                                        }));
  engine::Ref<engine::Image> job(_imgJobIcon.Get());
  UIManager::LoadJobIcon(index, false, [job](engine::Sprite* s) {
    if (job && s) job->SetSprite(s);
  });
}

void UIPanel_CutSceneSkip::DeclareFields(engine::WidgetFields<UIPanel_CutSceneSkip>& f) {
  f.Field("_btnSkip", &UIPanel_CutSceneSkip::_btnSkip);
  f.Field("_btnCanvasSkip", &UIPanel_CutSceneSkip::_btnCanvasSkip);
}

void UIPanel_CutSceneSkip::Wire() {
  // Both the template and Open call this; the flag keeps the handlers from being bound twice.
  if (_wired) return;
  _wired = true;
  engine::Ref<UIPanel_CutSceneSkip> self(this);
  for (Arvelin::UIButton* button : {_btnSkip.Get(), _btnCanvasSkip.Get()})
    shopui::Bind(button, [self] {
      if (self) self->OnClick_Skip();
    });
}

void UIPanel_CutSceneSkip::ShowButtons(bool on) {
  ShowIf(_btnSkip.Get(), on);
  ShowIf(_btnCanvasSkip.Get(), on);
}

VORN_OPEN_SHAPE(UIPanel_CutSceneSkip,
                Opt<eCutSceneType>, Opt<Either<int64_t, std::function<bool()>>>, Opt<std::function<bool()>>)
void UIPanel_CutSceneSkip::Open(engine::AnyArgs args_) {
  Wire();
  Arvelin::UIPanel::Open(args_);
  _skipActiveScreenTouch = false;
  _blockingBack = true;
  ShowIf(_entryCharInfo.Get(), false);
  // A card still waiting from the previous opening would otherwise appear over this scene.
  if (_cardLater) StopRoutine(_cardLater);
  _cardLater = {};
  _cutSceneType = eCutSceneType::HIDE;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(_cutSceneType);
  // The handler is the first function among the arguments after the kind.
  const auto handlerFrom = [&](size_t first) {
    std::function<bool()> handler;
    // Stops at the first argument that holds a function. If there is none the handler stays empty,
    // and OnClick_Skip ignores taps.
    for (size_t i = first; args_ && i < args_->size() && !handler; ++i) (*args_)[i].TryGet(handler);
    return handler;
  };
  switch (_cutSceneType) {
    case eCutSceneType::BOXGACHA:
      ShowButtons(true);
      _skipActiveScreenTouch = true;
      // The handler may stand at 1 or 2, since this kind takes no hero index.
      _action = handlerFrom(1);
      break;
    case eCutSceneType::SEMIGACHA:
      ShowButtons(true);
      _skipActiveScreenTouch = true;
      // Reset first, so an opening without an index does not show the previous hero; 0 means no
      // card.
      _characterIndex = 0;
      if (args_ && args_->size() > 1) (*args_)[1].TryGet(_characterIndex);
      _action = handlerFrom(2);
      if (_characterIndex != 0) _cardLater = StartRoutine(ShowCardLater(_characterIndex));
      break;
    case eCutSceneType::HIDE:
      // Taps stay without effect until AllowSkipLater sets the flag.
      ShowButtons(false);
      break;
  }
}

engine::Routine UIPanel_CutSceneSkip::ShowCardLater(int64_t characterIndex) {
  co_await engine::WaitForSeconds{kCardDelaySeconds};
  if (UIEntry_CutSceneCharInfo* card = _entryCharInfo.Get()) {
    // Activated before Setup, because Setup switches the card off again when the hero is unknown.
    card->gameObject()->SetActive(true);
    card->Setup(engine::AnyList{engine::Any(characterIndex)});
  }
  // Marks the routine as finished, so the next Open has nothing to stop.
  _cardLater = {};
}

void UIPanel_CutSceneSkip::OnClick_Skip() {
  if (!_skipActiveScreenTouch || !_action) return;
  // A handler that returns true is used up, so further taps do nothing; one that returns false
  // stays for the next tap.
  if (_action()) _action = nullptr;
}

void UIPanel_CutSceneSkip::WaitSkipActive(float seconds) { StartRoutine(AllowSkipLater(seconds)); }

// Opens the skip after the wait. Only the corner button is shown; after a HIDE opening the
// full-screen one stays hidden.
engine::Routine UIPanel_CutSceneSkip::AllowSkipLater(float seconds) {
  co_await engine::WaitForSeconds{seconds};
  _skipActiveScreenTouch = true;
  ShowIf(_btnSkip.Get(), true);
}

void UIPanel_CutSceneSkip::Back(engine::AnyArgs args_) {
  // The key press is swallowed here, without reaching the base panel.
  if (BlocksBack()) return;
  Arvelin::UIPanel::Back(args_);
}

// The hero scene closes the layer when it ends; were that close refused too,
// the layer would stay over the screen and keep the back key.
void UIPanel_CutSceneSkip::Close(engine::AnyArgs args_) {
  ShowIf(_entryCharInfo.Get(), false);
  Arvelin::UIPanel::Close(args_);
}

void UIPanel_CutSceneSkip::OnDestroy() {
  // Releases the handler together with whatever it captured.
  _action = nullptr;
  Arvelin::UIPanel::OnDestroy();
}

void UIPanel_CutSceneSkip::RegisterTemplate() {
  engine::Templates::RegisterDefault<UIEntry_CutSceneCharInfo>();
  RegisterWindowTemplate<UIPanel_CutSceneSkip>([](engine::TemplateContext& t, UIPanel_CutSceneSkip& p) {
    p._entryCharInfo = t.Widget<UIEntry_CutSceneCharInfo>("_entryCharInfo");
    // A tap anywhere on the scene skips it; the skip button stands in the top
    // right corner over it, and the hero's card at the left only shows.
    if (auto* screen = p._btnCanvasSkip ? engine::EnsureRectTransform(p._btnCanvasSkip->gameObject()) : nullptr) {
      screen->StretchToParent();
      // First among its siblings, it is drawn beneath the others and gets a tap only where nothing
      // above takes it; the skip button goes last for the opposite reason.
      screen->transform()->SetAsFirstSibling();
    }
    if (p._btnSkip) {
      engine::EnsureRectTransform(p._btnSkip->gameObject());
      PlaceInParent(p._btnSkip->transform(), {560.0f, 310.0f}, {140.0f, 60.0f});
      p._btnSkip->transform()->SetAsLastSibling();
    }
    engine::EnsureRectTransform(p._entryCharInfo->gameObject());
    PlaceInParent(p._entryCharInfo->transform(), {-400.0f, -100.0f}, {360.0f, 400.0f});
    // Includes inactive children, so no part of the card catches a tap meant for the full-screen
    // button beneath.
    for (engine::Graphic* g : p._entryCharInfo->gameObject()->GetComponentsInChildren<engine::Graphic>(true))
      g->SetRaycastTarget(false);
    // Hidden until ShowCardLater turns it on.
    p._entryCharInfo->gameObject()->SetActive(false);
    p.Wire();
  });
}

}  // namespace VORN
