#pragma once
// The hero lists: the horizontal carousel (the hero panel, the scouting
// panel, the barrack's team maker, which drags heroes out of it) and the
// vertical list of the team pickers. Both own a filter option, a list kind
// every cell watches and a selected hero every cell draws its mark from;
// they read the client state and the tables and send nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventSystem.h"
#include "framework/UIButton.h"
#include "framework/UIWidgets.h"
#include "rx/Disposable.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/screens/character/hero/HeroListFilter.h"
#include "ui/framework/UISlot_CharacterIcon.h"

namespace engine {
template <class T>
class WidgetFields;
class TemplateContext;
}  // namespace engine

namespace VORN {

class cCharacterData;

// What both lists share: kind, option, selection, click action and the
// lookups over the rows and visible cells of the list they belong to.
class HeroListModel {
 public:
  using Hero = std::shared_ptr<cCharacterData>;
  using OnClick = std::function<void(Hero)>;
  using TypeHolder = UISlot_CharacterItem::TypeHolder;
  using Selection = UISlot_CharacterIcon::Selection;

  std::shared_ptr<TypeHolder> Type = std::make_shared<TypeHolder>(UISlot_CharacterItem::TYPE::Normal);
  std::shared_ptr<cFilterOption> _filterOption = std::make_shared<cFilterOption>();
  std::shared_ptr<Selection> _selectedCharData = std::make_shared<Selection>();
  OnClick _onClick;

  // Refused (selection emptied, false) for a missing or not-owned hero in
  // the kinds `refusing` names.
  bool SetSelectedChar(Hero hero, std::initializer_list<UISlot_CharacterItem::TYPE> refusing);
  const Hero& SelectedCharData() const { return _selectedCharData->Value(); }
  uint64_t SelectedCharUID() const;
  int64_t SelectedCharIndex() const;
  // One row per hero: [hero, selection, click, kind] and the extra when given.
  std::vector<UILoopScrollRect::Row> Rows(const std::vector<Hero>& heroes, const OnClick& click,
                                          const engine::Any* extra) const;
  static int GetCharSlotIdx(UILoopScrollRect& list, int64_t tableIndex);
  static UISlot_CharacterIcon* GetViewItem(UILoopScrollRect& list, int64_t tableIndex);
};

class UICharaterList : public UILoopHorizontalScrollRect {
  VORN_ENGINE_TYPE(UICharaterList, UILoopHorizontalScrollRect)

 public:
  using Hero = HeroListModel::Hero;
  using OnClick = HeroListModel::OnClick;
  using OnPointer = std::function<void(engine::PointerEventData&)>;

  static void DeclareFields(engine::WidgetFields<UICharaterList>& f);

  // [list kind (UISlot_CharacterItem::TYPE), click action, drag action,
  // drag-end action, own tab (bool)].
  void Setup(const engine::AnyArgs& args_);
  void Filtering();
  void Filtering(std::shared_ptr<cFilterOption> option);
  void ChangeFilterOption(std::shared_ptr<cFilterOption> option) { model_._filterOption = std::move(option); }
  bool SetSelectedChar(Hero hero);
  void OnClick_Selected(Hero hero);
  bool IsUseDragChar(const Hero& hero) const;
  const Hero& SelectedCharData() const { return model_.SelectedCharData(); }
  uint64_t SelectedCharUID() const { return model_.SelectedCharUID(); }
  int64_t SelectedCharIndex() const { return model_.SelectedCharIndex(); }
  const std::shared_ptr<HeroListModel::Selection>& onUpdateSelectedCharData() const { return model_._selectedCharData; }
  UISlot_CharacterIcon* GetViewItem(int64_t tableIndex) { return HeroListModel::GetViewItem(*this, tableIndex); }
  int GetCharSlotIdx(int64_t tableIndex) { return HeroListModel::GetCharSlotIdx(*this, tableIndex); }
  // The visible cell of the owned hero with that uid, or none.
  UISlot_CharacterItem* CellOf(uint64_t uid) const;
  HeroListModel& model() { return model_; }
  const std::shared_ptr<cFilterOption>& filterOption() const { return model_._filterOption; }
  bool isDragDrop() const { return _isDragDrop; }
  // The filter button: the popup over this list's option.
  void OpenFilter();

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

  engine::Ref<Arvelin::UIButton> _btnFilter;
  engine::Ref<Arvelin::UITextTMP> _txtCharacterListSize;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnTypeChanged(UISlot_CharacterItem::TYPE type);

  HeroListModel model_;
  OnPointer _onDrag;
  OnPointer _onEndDrag;
  bool _isDragDrop = false;
  rx::Disposable typeWatch_;
};

class UICharaterList_Vertical : public UILoopVerticalScrollRect {
  VORN_ENGINE_TYPE(UICharaterList_Vertical, UILoopVerticalScrollRect)

 public:
  using Hero = HeroListModel::Hero;
  using OnClick = HeroListModel::OnClick;

  static void DeclareFields(engine::WidgetFields<UICharaterList_Vertical>& f);

  // [list kind, click action, own tab (bool), limit index (int64), sort by
  // the owners' order (bool)].
  void Setup(const engine::AnyArgs& args_);
  // [list kind, click action, deck slot (eNetDeckContentType)].
  void SetupFreeSetCharacterList(const engine::AnyArgs& args_);
  void Filtering(int64_t mapCharLimitidx);
  void Filtering(std::shared_ptr<cFilterOption> option);
  void GuildBattleCharacterFiltering(eNetDeckContentType slot);
  bool JopFilterComparer(const tbl::cCharacterBasicTable_Record& record) const {
    return VORN::JopFilterComparer(*model_._filterOption, record);
  }
  bool SetSelectedChar(Hero hero);
  void OnClick_Selected(Hero hero);
  const Hero& SelectedCharData() const { return model_.SelectedCharData(); }
  uint64_t SelectedCharUID() const { return model_.SelectedCharUID(); }
  int64_t SelectedCharIndex() const { return model_.SelectedCharIndex(); }
  UISlot_CharacterIcon* GetViewItem(int64_t tableIndex) { return HeroListModel::GetViewItem(*this, tableIndex); }
  int GetCharSlotIdx(int64_t tableIndex) { return HeroListModel::GetCharSlotIdx(*this, tableIndex); }
  HeroListModel& model() { return model_; }
  const std::shared_ptr<cFilterOption>& filterOption() const { return model_._filterOption; }
  // The limit heroes in use (the team panel's own list once it exists).
  const std::shared_ptr<std::vector<int64_t>>& limitList() const { return limits_; }
  void OpenFilter();

  engine::Ref<Arvelin::UIButton> _btnFilter;
  engine::Ref<Arvelin::UITextTMP> _txtCharacterListSize;

  // The team panel's limit list, shared by reference with this list; none
  // until the panel exists.
  using LimitListSource = std::function<std::shared_ptr<std::vector<int64_t>>()>;
  static void SetTeamLimitList(LimitListSource source);
  // The guild-battle slot of the open free-set popup, if any.
  using FreeSetSlotSource = std::function<std::optional<eNetDeckContentType>()>;
  static void SetFreeSetSlot(FreeSetSlotSource source);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnTypeChanged(UISlot_CharacterItem::TYPE type);
  void SetRows(const std::vector<Hero>& heroes, engine::Any extra);

  HeroListModel model_;
  engine::Vector2 _dragStartPosition{};
  [[maybe_unused]] bool _isDragDrop = false;  // the team panel's drag, still to come
  std::shared_ptr<std::vector<int64_t>> limits_ = std::make_shared<std::vector<int64_t>>();
  rx::Disposable typeWatch_;
};

// The template parts of a hero list at `path` under a window's template:
// view, content, the cell template ("cell" value, by default
// UISlot_CharacterItem), the filter button and the count label. The view
// holds "visibleCells" cells of "cellSize" (defaults 5 and 120).
template <class TList>
TList* BuildHeroListAt(engine::TemplateContext& t, const std::string& path);
template <>
UICharaterList* BuildHeroListAt<UICharaterList>(engine::TemplateContext& t, const std::string& path);
template <>
UICharaterList_Vertical* BuildHeroListAt<UICharaterList_Vertical>(engine::TemplateContext& t, const std::string& path);
// The filter popup over a list's option; `apply` takes the chosen one.
void OpenFilterPopup(const std::shared_ptr<cFilterOption>& option,
                     std::function<void(std::shared_ptr<cFilterOption>)> apply);
// The cells' and the popup's templates.
void RegisterHeroListTemplates();

}  // namespace VORN
