#include "ui/hud/feed/UIEntry_ItemAcquisitionHud.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "runtime/Dictionary.h"
#include "runtime/Format.h"
#include "shell/Extensions.h"
#include "shell/GameServices.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cItemBasicTable.h"
#include "ui/framework/UIManagerSprites.h"

namespace VORN {

namespace {

std::shared_ptr<tbl::cItemBasicTable_Record> FeedItemRow(int64_t index) {
  return detail::Row(TableManager::itemBasicTable(), tbl::cItemBasicTable_Key(index));
}

// The callback holds only the image's handle, which std::function keeps
// without a heap block.
void FeedIcon(const std::shared_ptr<tbl::cItemBasicTable_Record>& row, const engine::Ref<engine::Image>& image) {
  UIManagerSprites::LoadItemIcon(row, [target = image](engine::Sprite* sprite) {
    if (target) target->SetSprite(sprite);
  });
}

engine::GameObject* FeedChild(engine::GameObject& parent, const char* name) {
  engine::GameObject* go = engine::GameObject::Create(name);
  go->transform()->SetParent(parent.transform(), false);
  return go;
}

}  // namespace

// ---- Lines.

void UISlot_ItemAcquisitionBase::PlayAnimation() {
  if (engine::Animation* a = _animation.Get()) a->Play();
}

void UISlot_ItemAcquisition::Setup(const engine::AnyArgs& args_) {
  if (!args_ || args_->empty()) {
    const DataManager* dm = DataManager::inst();
    if (dm && dm->ActiveGetItemSound) GameServices::Sound().PlaySE("SE_UI_GET_ITEM");
    return;
  }
  int64_t index = 0;
  int64_t count = 0;
  if (args_->size() >= 2) {
    (*args_)[0].TryGet(index);
    (*args_)[1].TryGet(count);
    Apply(index, count, false);
    return;
  }
  ItemAcuisitionSetupArgs record;
  if (!(*args_)[0].TryGet(record)) {
    const DataManager* dm = DataManager::inst();
    if (dm && dm->ActiveGetItemSound) GameServices::Sound().PlaySE("SE_UI_GET_ITEM");
    return;
  }
  Apply(record.itemIndex, record.count, true);
}

void UISlot_ItemAcquisition::ShowItem(int64_t itemIndex, int64_t count) { Apply(itemIndex, count, false); }

void UISlot_ItemAcquisition::Apply(int64_t index, int64_t count, bool fromRecord) {
  const DataManager* dm = DataManager::inst();
  if (dm && dm->ActiveGetItemSound) GameServices::Sound().PlaySE("SE_UI_GET_ITEM");
  const auto row = FeedItemRow(index);
  if (!row) {
    MyDebug::Log(runtime::Format(fromRecord ? "UISlot_ItemAcquisition : Not find itemBasicTable 2 : {0}"
                                            : "UISlot_ItemAcquisition : Not find itemBasicTable 1 : {0}",
                                 {index}));
    return;
  }
  _row = row;
  _count = count;
  _fromRecord = fromRecord;
  UIManagerSprites::LoadItemIcon(row, [self = engine::Ref<UISlot_ItemAcquisition>(this)](engine::Sprite* sprite) {
    if (UISlot_ItemAcquisition* me = self.Get()) me->OnIcon(sprite);
  });
}

void UISlot_ItemAcquisition::OnIcon(engine::Sprite* sprite) {
  engine::Image* image = _imgItem.Get();
  if (!image || !_row) return;
  image->SetSprite(sprite);
  if (engine::Text* c = _txtItemCount.Get()) {
    c->gameObject()->SetActive(_count > 1);
    c->SetText(_fromRecord ? Arvelin::Extensions::ToStringItemCount(_count, int64_t{99999999}) : std::to_string(_count));
  }
  engine::Text* t = _txtItemText.Get();
  if (!t) return;
  if (_nameIndex != _row->ITEM_INDEX || _name.empty()) {
    _name = TableManager::GetLocalizeString(_row->ITEM_NAME_STRKEY.str(), {});
    _nameIndex = _row->ITEM_INDEX;
  }
  // ITEM_TEXT_FORMAT, written into the line's own buffer.
  char digits[24];
  const auto written = std::to_chars(digits, digits + sizeof digits, _count);
  _itemText.assign(_name);
  _itemText += " x";
  _itemText.append(digits, written.ptr);
  t->SetText(_itemText);
}

void UISlot_ItemAcquisition::Hide() {
  if (engine::Text* c = _txtItemCount.Get()) c->SetText("");
  if (engine::Text* t = _txtItemText.Get()) t->SetText("");
  UISlot_ItemAcquisitionBase::Hide();
}

void UISlot_VisAcquisition::Setup(const engine::AnyArgs& args_) {
  int64_t index = 0;
  int64_t count = 0;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(index);
  if (args_ && args_->size() >= 2) (*args_)[1].TryGet(count);
  ShowItem(index, count);
}

void UISlot_VisAcquisition::ShowItem(int64_t index, int64_t count) {
  if (const auto row = FeedItemRow(index))
    FeedIcon(row, _imgItem);
  else
    MyDebug::Log(runtime::Format("UISlot_VisAcquisition : Not find itemBasicTable 2 : {0}", {index}));
  if (engine::Text* c = _txtCount.Get()) c->SetText(Arvelin::Extensions::ToStringMoney(count));
}

// ---- The feed.

void UIEntry_ItemAcquisitionHud::Enqueue(std::pair<int64_t, int64_t> item) {
  if (_waitingItemDataQueue.size() >= _maxPending) {
    engine::Log::Warning(runtime::Format("UIEntry_ItemAcquisitionHud : dropped item {0} x{1}, {2} lines waiting",
                                 {_waitingItemDataQueue.front().first, _waitingItemDataQueue.front().second,
                                  static_cast<int64_t>(_waitingItemDataQueue.size())}));
    _waitingItemDataQueue.pop_front();
  }
  _waitingItemDataQueue.push_back(item);
}

void UIEntry_ItemAcquisitionHud::AddItemData(std::pair<int64_t, int64_t> item) {
  Enqueue(item);
  StartLoop();
}

void UIEntry_ItemAcquisitionHud::AddItemData(const std::vector<std::pair<int64_t, int64_t>>& items) {
  for (const auto& item : items) Enqueue(item);
  StartLoop();
}

void UIEntry_ItemAcquisitionHud::Setup(const engine::AnyArgs& args_) {
  std::shared_ptr<runtime::Dictionary<int64_t, int64_t>> totals;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(totals);
  if (!totals) return;
  std::vector<std::pair<int64_t, int64_t>> items;
  for (const auto& entry : *totals) items.emplace_back(entry.key, entry.value);
  AddItemData(items);
}

void UIEntry_ItemAcquisitionHud::StartLoop() {
  // An inactive feed cannot run routines; it starts again when shown.
  if (!_isShowComplete || !isActiveAndEnabled()) return;
  _isShowComplete = false;
  StartRoutine(ShowLoop());
}

engine::Routine UIEntry_ItemAcquisitionHud::ShowLoop() {
  co_await engine::WaitUntil{[] {
    const DataManager* dm = DataManager::inst();
    return !dm || dm->AcquireItemActive;
  }};
  while (!_waitingItemDataQueue.empty()) {
    const auto item = _waitingItemDataQueue.front();
    _waitingItemDataQueue.pop_front();
    ShowLine(item);
    co_await engine::WaitForSeconds{INTERVAL_UI_APPEAR};
  }
  _isShowComplete = true;
}

UISlot_ItemAcquisitionBase* UIEntry_ItemAcquisitionHud::TakeLine(bool currency) {
  auto& pool = currency ? _visAcquisitionPool : _itemAcquisitionPool;
  while (!pool.empty()) {
    engine::Ref<UISlot_ItemAcquisitionBase> line = pool.back();
    pool.pop_back();
    if (line) return line.Get();
  }
  engine::GameObject* go = engine::GameObject::Create(currency ? "UISlot_VisAcquisition" : "UISlot_ItemAcquisition");
  go->transform()->SetParent(_contents ? _contents.Get() : transform(), false);
  go->transform()->SetLocalPosition(engine::Vector3(0, kStartY, 0));
  if (currency) {
    auto* vis = go->AddComponent<UISlot_VisAcquisition>();
    vis->_imgItem = FeedChild(*go, "_imgItem")->AddComponent<engine::Image>();
    vis->_txtCount = FeedChild(*go, "_txtCount")->AddComponent<engine::Text>();
    return vis;
  }
  auto* line = go->AddComponent<UISlot_ItemAcquisition>();
  line->_imgItem = FeedChild(*go, "_imgItem")->AddComponent<engine::Image>();
  line->_txtItemCount = FeedChild(*go, "_txtItemCount")->AddComponent<engine::Text>();
  line->_txtItemText = FeedChild(*go, "_txtItemText")->AddComponent<engine::Text>();
  return line;
}

void UIEntry_ItemAcquisitionHud::ReturnLine(UISlot_ItemAcquisitionBase* line) {
  line->Hide();
  line->gameObject()->SetActive(false);
  (line->IsCurrencyLine() ? _visAcquisitionPool : _itemAcquisitionPool).push_back(engine::Ref<UISlot_ItemAcquisitionBase>(line));
}

void UIEntry_ItemAcquisitionHud::ShowLine(std::pair<int64_t, int64_t> item) {
  UISlot_ItemAcquisitionBase* line = TakeLine(Extensions::IsCurrencyType(item.first));
  _itemTransformControlList.push_back(engine::Ref<UISlot_ItemAcquisitionBase>(line));
  for (const auto& l : _itemTransformControlList) {
    if (!l) continue;
    engine::Transform* t = l->transform();
    const engine::Vector3 p = t->localPosition();
    t->SetLocalPosition(engine::Vector3(p.x, p.y + kRise, p.z));
  }
  line->gameObject()->SetActive(true);
  line->Show();
  line->PlayAnimation();
  line->ShowItem(item.first, item.second);
  line->_hideAt = engine::Time::timeAsDouble() + static_cast<double>(INTERVAL_UI_DISAPPEAR);
}

void UIEntry_ItemAcquisitionHud::Update() {
  Arvelin::UIEntry::Update();
  const double now = engine::Time::timeAsDouble();
  // Lines were shown in order, so the ones due are at the front; a line gone
  // with the panel meanwhile is dropped.
  size_t due = 0;
  while (due < _itemTransformControlList.size()) {
    UISlot_ItemAcquisitionBase* line = _itemTransformControlList[due].Get();
    if (line && line->_hideAt > now) break;
    if (line) {
      ReturnLine(line);
      line->transform()->SetLocalPosition(engine::Vector3(0, kStartY, 0));
    }
    ++due;
  }
  if (due > 0)
    _itemTransformControlList.erase(_itemTransformControlList.begin(),
                                    _itemTransformControlList.begin() + static_cast<std::ptrdiff_t>(due));
}

void UIEntry_ItemAcquisitionHud::ClearLines() {
  for (const auto& l : _itemTransformControlList) {
    if (!l) continue;
    ReturnLine(l.Get());
    l->transform()->SetLocalPosition(engine::Vector3(0, kStartY, 0));
  }
  _itemTransformControlList.clear();
}

void UIEntry_ItemAcquisitionHud::Init(engine::AnyArgs) {
  _waitingItemDataQueue.clear();
  StopAllRoutines();
  ClearLines();
  _isShowComplete = true;
}

void UIEntry_ItemAcquisitionHud::OnDisable() {
  ClearLines();
  _isShowComplete = true;
  Arvelin::UIEntry::OnDisable();
}

void UIEntry_ItemAcquisitionHud::OnEnable() {
  Arvelin::UIEntry::OnEnable();
  if (!_waitingItemDataQueue.empty()) StartLoop();
}

UIEntry_ItemAcquisitionHud* UIEntry_ItemAcquisitionHud::Build(engine::GameObject& root) {
  auto* feed = root.AddComponent<UIEntry_ItemAcquisitionHud>();
  feed->_contents = FeedChild(root, "_contents")->transform();
  return feed;
}

}  // namespace VORN
