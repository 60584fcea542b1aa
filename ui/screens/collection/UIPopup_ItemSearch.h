#pragma once
// Finds an item by a part of its name for the item book or the auction
// house and hands the chosen index back to the opener. An empty search shows
// the kind's recent choices.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "framework/UIInputField.h"
#include "framework/UIWindow.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/screens/collection/ItemSearchRules.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

class UIPopup_ItemSearch : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_ItemSearch, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_ItemSearch>& f);
  // [eSearchPopupType, the opener's action taking the chosen item index (may be null)].
  void Open(engine::AnyArgs args_) override;
  void ResetView();
  std::vector<int64_t> GetValidItemIdx() const;
  static bool IsRemainPeriodTime(int64_t itemIdx);
  eSearchPopupType SearchPopupType() const { return _searchPopupType; }
  // The item indexes the list shows, in order.
  const std::vector<int64_t>& ShownItems() const { return _shown; }

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIButton> _btnReflash;
  engine::Ref<engine::Text> _txtNotice;
  engine::Ref<Arvelin::UIInputField> _itemSearchField;
  engine::Ref<UILoopVerticalScrollRect> _items;

 protected:
  void Awake() override;

 private:
  void Search(const std::string& text);
  void ShowItems(std::vector<int64_t> items);
  void Remember(int64_t itemIdx) const;

  eSearchPopupType _searchPopupType = eSearchPopupType::COLLECTION;
  std::function<void(int64_t)> _onSelectItemFunc;
  std::string _prefsKey;
  // The kind's items with their names, read once an opening: a keystroke
  // only matches.
  std::vector<item_search::Candidate> _candidates;
  std::vector<int64_t> _shown;
};

void RegisterItemSearchTemplates();

}  // namespace VORN
