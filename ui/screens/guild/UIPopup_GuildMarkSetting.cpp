/*
 * Edits a guild mark made of an icon crest and a background crest, each with its own colour. Open
 * splits the mark number into _guildMarkData, and the two toggles choose which half the crest and
 * colour lists work on. Picks in the cells come back through callbacks, change _guildMarkData, and
 * are packed again into _guildMarkIndex, which the previews load from and confirm hands to the
 * caller. Cells are reused and sprites arrive later, so sequence numbers drop loads that have been
 * overtaken.
 */
#include "ui/screens/guild/UIPopup_GuildMarkSetting.h"

#include "engine/GameObject.h"
#include "engine/OpenShape.h"
#include "engine/Transform.h"
#include "engine/math/Color.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Toggle.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "shell/Consts.h"
#include "shell/Utils.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cGuildMarkColor.h"
#include "tables/gen/cGuildResourceTable.h"
#include "ui/framework/UILoopListTemplate.h"
#include "ui/framework/UIManagerSprites.h"

namespace VORN {

namespace {

constexpr int32_t kMarkEditorDefault = cGuildData::kDefaultMark;

// Gives white for an index with no row and for a colour text that does not parse; white is set
// again after a failed parse in case the parser wrote to the output.
engine::Color GuildMarkColorOf(int64_t colorIdx) {
  engine::Color color = engine::Color::white();
  const auto record = detail::Row(TableManager::guildMarkColorTable(), colorIdx);
  if (record && !engine::ColorUtility::TryParseHtmlString(record->MARK_COLOR, color)) color = engine::Color::white();
  return color;
}

}  // namespace

// ---- Crest cell -----------------------------------------------------------------------

void UISlot_GuildMarkScrollItem::DeclareFields(engine::WidgetFields<UISlot_GuildMarkScrollItem>& f) {
  f.Field("_btnMark", &UISlot_GuildMarkScrollItem::_btnMark);
  f.Field("_btnMark/_imgMark", &UISlot_GuildMarkScrollItem::_imgMark);
  f.Field("_btnMark/_imgSelect", &UISlot_GuildMarkScrollItem::_imgSelect);
}

void UISlot_GuildMarkScrollItem::Awake() {
  Arvelin::UISlot::Awake();
  if (_imgSelect) _imgSelect->gameObject()->SetActive(false);
  engine::Ref<UISlot_GuildMarkScrollItem> self(this);
  if (_btnMark) _btnMark->onClick().AddListener([self] {
      // The cell passes its own highlight image along, so the editor can light it now and put it
      // out when another crest is picked.
      if (self && self->_onClickMarkFunc) self->_onClickMarkFunc(self->_crestIdx, self->_imgSelect.Get());
    });
}

void UISlot_GuildMarkScrollItem::Setup(const engine::AnyArgs& args_) {
  std::shared_ptr<tbl::cGuildResourceTable_Record> record;
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(record) || !record) return;
  // A reused cell shows nothing of its last crest.
  if (_imgMark) _imgMark->SetSprite(nullptr);
  if (_imgSelect) _imgSelect->gameObject()->SetActive(false);
  if (args_->size() > 1) (*args_)[1].TryGet(_onClickMarkFunc);
  _crestIdx = static_cast<int32_t>(record->GUILD_CREST_INDEX);
  // Raised before the asset check, so an older load is dropped even when the new crest has no
  // sprite. For example, a cell set up for one crest holds 1 and is then reused for another and
  // holds 2; the first load still carries 1 and paints nothing.
  const uint32_t seq = ++_setupSeq;
  engine::Ref<UISlot_GuildMarkScrollItem> self(this);
  // A crest without its sprite can still be picked.
  if (!detail::Row(TableManager::assetTable(), tbl::cAssetTable_Key(std::string(record->GUILD_IMAGE_ASSETKEY)))) {
    MyDebug::LogError("Not Found assetTable Key : " + std::string(record->GUILD_IMAGE_ASSETKEY));
    return;
  }
  UIManagerSprites::LoadSprite(
      Consts::Temp::UIATLAS_ICON_GUILDMARK, record->GUILD_IMAGE_ASSETKEY,
      [self, seq](engine::Sprite* sprite) {
        if (self && seq == self->_setupSeq && sprite && self->_imgMark) self->_imgMark->SetSprite(sprite);
      },
      true);
}

// ---- Colour cell ----------------------------------------------------------------------

void UISlot_GuildMarkColorItem::Awake() {
  Arvelin::UISlot::Awake();
  FindParts();
}

// Runs from both Awake and Setup, so a cell works whichever comes first. Once the toggle is found
// the method returns early, which keeps the listener from being added a second time.
void UISlot_GuildMarkColorItem::FindParts() {
  if (!_imgColor && ChildCount() > 0)
    _imgColor = transform()->GetChild(0)->gameObject()->GetComponent<engine::Image>();
  if (_tglIcon) return;
  _tglIcon = gameObject()->GetComponent<Arvelin::UIToggle>();
  engine::Ref<UISlot_GuildMarkColorItem> self(this);
  if (_tglIcon) _tglIcon->onValueChanged().AddListener([self](bool) {
      if (self && self->_onClickMarkFunc)
        self->_onClickMarkFunc(self->idx, self->_imgColor ? self->_imgColor->color() : engine::Color::white());
    });
}

void UISlot_GuildMarkColorItem::Setup(const engine::AnyArgs& args_) {
  FindParts();
  std::shared_ptr<tbl::cGuildMarkColor_Record> record;
  if (!args_ || args_->empty() || !(*args_)[0].TryGet(record) || !record) return;
  if (args_->size() > 1) (*args_)[1].TryGet(_onClickMarkFunc);
  idx = static_cast<int32_t>(record->GUILD_MARK_COLOR);
  if (_imgColor) _imgColor->SetColor(GuildMarkColorOf(idx));
  UISlot_GuildMarkColorItem::IsChosen chosen;
  if (args_->size() > 2) (*args_)[2].TryGet(chosen);
  if (!_tglIcon) return;
  // The list's cells are one choice; the page's colour is the one on.
  // Off before it joins, so joining turns no other cell off with its event.
  _tglIcon->SetIsOnWithoutNotify(false);
  if (engine::Transform* content = transform()->parent())
    if (auto* group = content->gameObject()->GetComponent<engine::ToggleGroup>()) _tglIcon->SetGroup(group);
  // Without notify, because filling the list must not count as the player picking a colour. With
  // no IsChosen given, the cell stays off.
  _tglIcon->SetIsOnWithoutNotify(chosen && chosen(idx));
}

// ---- The editor -----------------------------------------------------------------------

void UIPopup_GuildMarkSetting::DeclareFields(engine::WidgetFields<UIPopup_GuildMarkSetting>& f) {
  using P = UIPopup_GuildMarkSetting;
  f.Field("_tglMarkIcon", &P::_tglMarkIcon);
  f.Field("_tglMarkBG", &P::_tglMarkBG);
  f.Field("_imgMarkBG", &P::_imgMarkBG);
  f.Field("_imgMarkIcon", &P::_imgMarkIcon);
  LoopListField(f, "_markScrollRect", &P::_markScrollRect, {"UISlot_GuildMarkScrollItem", {600, 400}});
  LoopListField(f, "_markColorScrollRect", &P::_markColorScrollRect, {"UISlot_GuildMarkColorItem", {600, 100}});
  f.Field("_btnConfirm", &P::_btnConfirm);
  f.Field("_btnCancel", &P::_btnCancel);
  f.Field("_btnClose", &P::_btnClose);
}

void UIPopup_GuildMarkSetting::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_GuildMarkSetting> self(this);
  if (_tglMarkIcon) _tglMarkIcon->onValueChanged().AddListener([self](bool on) {
      if (self) self->OnClickTglMarkIcon(on);
    });
  if (_tglMarkBG) _tglMarkBG->onValueChanged().AddListener([self](bool on) {
      if (self) self->OnClickTglMarkBG(on);
    });
  if (_btnConfirm) _btnConfirm->onClick().AddListener([self] {
      if (!self) return;
      // The caller gets the number before the popup goes back; cancel and close go back without
      // calling it.
      if (self->_onMarkSetup) self->_onMarkSetup(self->_guildMarkIndex);
      self->Back(std::nullopt);
    });
  for (auto* b : {_btnCancel.Get(), _btnClose.Get()})
    if (b) b->onClick().AddListener([self] {
        if (self) self->Back(std::nullopt);
      });
}

VORN_OPEN_SHAPE(UIPopup_GuildMarkSetting, Opt<int32_t>, Opt<OnMark>)
void UIPopup_GuildMarkSetting::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(args_);
  int32_t mark = 0;
  // Cleared first, so an opening without a callback does not confirm into the one from an earlier
  // opening.
  _onMarkSetup = {};
  if (args_ && !args_->empty()) (*args_)[0].TryGet(mark);
  if (args_ && args_->size() > 1) (*args_)[1].TryGet(_onMarkSetup);
  // A guild that never chose a mark holds 0: the editor starts on the default one.
  if (mark < 1) mark = kMarkEditorDefault;
  _guildMarkIndex = mark;
  // Split before the toggles are touched, because the colour cells set up from there ask
  // _guildMarkData which of them is chosen.
  _guildMarkData = Utils::ConvertGuildMarkData<cGuildData::sGuildMarkData>(mark);
  if (_tglMarkIcon) _tglMarkIcon->SetIsOn(true);
  // Called directly too, for a toggle that was already on and so has no change to report. If the
  // listener has already built the icon lists, _isMarkIconTap makes this second call do nothing.
  OnClickTglMarkIcon(true);
  LoadPreview(false);
  LoadPreview(true);
  // The lists may stand from before this mark came.
  ShowColourChoice();
}

void UIPopup_GuildMarkSetting::ShowColourChoice() {
  if (!_markColorScrollRect) return;
  // Without a background toggle, or with it off, the page counts as the icon page.
  const bool icons = !_tglMarkBG || !_tglMarkBG->isOn();
  const int32_t current = icons ? _guildMarkData.iconColorIdx : _guildMarkData.bgColorIdx;
  for (const auto& slot : _markColorScrollRect->ViewItemList())
    if (auto* cell = dynamic_cast<UISlot_GuildMarkColorItem*>(slot.Get()); cell && cell->_tglIcon)
      cell->_tglIcon->SetIsOnWithoutNotify(cell->idx == current);
}

void UIPopup_GuildMarkSetting::Close(engine::AnyArgs args_) {
  Arvelin::UIPopup::Close(std::move(args_));
  HideHighlight();
}

// At most one crest highlight is remembered; it is turned off and forgotten, so calling this again
// is harmless.
void UIPopup_GuildMarkSetting::HideHighlight() {
  if (_imgPrevColorSelect) _imgPrevColorSelect->gameObject()->SetActive(false);
  _imgPrevColorSelect = {};
}

// Loads the sprite for one half of the mark from _guildMarkIndex, so that number must be up to
// date before the call.
void UIPopup_GuildMarkSetting::LoadPreview(bool background) {
  engine::Ref<UIPopup_GuildMarkSetting> self(this);
  // The flag is the array index: false is 0 for the icon, true is 1 for the background. With
  // separate counters, a new icon load does not cancel a background load still under way.
  const uint32_t seq = ++_previewSeq[background];
  auto paint = [self, seq, background](engine::Sprite* sprite, const engine::Color& color) {
    // A load that brings no sprite leaves the image and its colour as they are.
    if (!self || seq != self->_previewSeq[background] || !sprite) return;
    if (engine::Image* img = background ? self->_imgMarkBG.Get() : self->_imgMarkIcon.Get()) {
      img->SetSprite(sprite);
      img->SetColor(color);
    }
  };
  if (background) UIManagerSprites::LoadGuildMarkBG(_guildMarkIndex, paint);
  else UIManagerSprites::LoadGuildMarkIcon(_guildMarkIndex, paint);
}

// Fills both lists for one page. The rows carry callbacks that hold a Ref to the popup, so a cell
// that outlives it calls nothing.
void UIPopup_GuildMarkSetting::ShowLists(bool icons) {
  std::vector<UILoopScrollRect::Row> crests, colors;
  engine::Ref<UIPopup_GuildMarkSetting> self(this);
  const UISlot_GuildMarkScrollItem::OnCrest onCrest = [self](int32_t crest, engine::Image* highlight) {
    if (self) self->OnClickMarkSlot(crest, highlight);
  };
  const UISlot_GuildMarkColorItem::OnColor onColor = [self](int32_t idx, const engine::Color& color) {
    if (self) self->OnClickMarkColor(idx, color);
  };
  // The page is fixed when the list is built, but the colour is read at each call, so a cell set
  // up later, after a new pick, still shows the right choice.
  const UISlot_GuildMarkColorItem::IsChosen chosen = [self, icons](int32_t idx) {
    return self && idx == (icons ? self->_guildMarkData.iconColorIdx : self->_guildMarkData.bgColorIdx);
  };
  // Crest 5000 itself is on neither page.
  detail::ForEachRow(TableManager::guildResourceTable(), [&](const auto& r) {
    // Crest 4999 goes to the icon page and 5001 to the background page.
    if (r && (icons ? r->GUILD_CREST_INDEX < kBackgroundCrestFrom : r->GUILD_CREST_INDEX > kBackgroundCrestFrom))
      crests.push_back(UILoopScrollRect::Row{engine::Any(r.share()), engine::Any(onCrest)});
  });
  detail::ForEachRow(TableManager::guildMarkColorTable(), [&](const auto& r) {
    if (r) colors.push_back(UILoopScrollRect::Row{engine::Any(r.share()), engine::Any(onColor), engine::Any(chosen)});
  });
  if (_markScrollRect) _markScrollRect->InitItemSetupArguments(crests);
  if (_markColorScrollRect) _markColorScrollRect->InitItemSetupArguments(colors);
  // Records which page the lists now hold; the two toggle handlers use it to avoid building the
  // same page twice.
  _isMarkIconTap = icons;
}

void UIPopup_GuildMarkSetting::OnClickTglMarkIcon(bool on) {
  // A toggle reports being turned off as well, and that must not refill the lists; nor must a page
  // that is already shown.
  if (!on || !_tglMarkIcon || !_tglMarkIcon->isOn() || _isMarkIconTap) return;
  HideHighlight();
  ShowLists(true);
}

void UIPopup_GuildMarkSetting::OnClickTglMarkBG(bool on) {
  // Passes only while the icon page is up, so the background lists are never built before the icon
  // lists have been.
  if (!on || !_tglMarkBG || !_tglMarkBG->isOn() || !_isMarkIconTap) return;
  ShowLists(false);
}

void UIPopup_GuildMarkSetting::OnClickMarkSlot(int32_t crestIdx, engine::Image* highlight) {
  // Done before the new highlight is lit: picking the same crest twice turns its image off and
  // then on again, and it ends lit.
  HideHighlight();
  // Crest 12 replaces the icon and 5003 the background; the colours and the other crest are kept.
  const bool background = crestIdx >= kBackgroundCrestFrom;
  if (background) _guildMarkData.bgIdx = crestIdx;
  else _guildMarkData.iconIdx = crestIdx;
  // Packed before LoadPreview, which loads by this number.
  _guildMarkIndex = Utils::ConvertGuildMarkDataToIndex(_guildMarkData);
  LoadPreview(background);
  if (highlight) {
    highlight->gameObject()->SetActive(true);
    _imgPrevColorSelect = highlight;
  }
}

// The sprite does not change with a colour, so the preview is tinted in place without a load. The
// icon toggle decides which half gets the colour.
void UIPopup_GuildMarkSetting::OnClickMarkColor(int32_t colorIdx, const engine::Color& color) {
  if (_tglMarkIcon && _tglMarkIcon->isOn()) {
    if (_imgMarkIcon) _imgMarkIcon->SetColor(color);
    _guildMarkData.iconColorIdx = colorIdx;
  } else {
    if (_imgMarkBG) _imgMarkBG->SetColor(color);
    _guildMarkData.bgColorIdx = colorIdx;
  }
  _guildMarkIndex = Utils::ConvertGuildMarkDataToIndex(_guildMarkData);
}

}  // namespace VORN
