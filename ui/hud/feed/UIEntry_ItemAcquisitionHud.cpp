/*
 * Queues acquired items and shows them as rising lines, taken from two pools and given back when
 * their time is up. AddItemData fills the queue and StartLoop runs at most one ShowLoop, which
 * pops an item and hands it to ShowLine; Update later returns the lines that are due. The flag
 * _isShowComplete guards the loop, so whatever stops the routine must also set it back to true.
 * Each line's appear clip raises an event that UIGetItemNoticeEvent passes to the notice, which
 * plays the matching banner. Register the templates before a feed is built, since Build loads them
 * by type name.
 */
#include "ui/hud/feed/UIEntry_ItemAcquisitionHud.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/AssetCatalogue.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Templates.h"
#include "engine/ui/Text.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "runtime/Dictionary.h"
#include "runtime/Format.h"
#include "shell/Extensions.h"
#include "shell/RichTextEscape.h"
#include "shell/GameServices.h"
#include "state/DataManager.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cItemBasicTable.h"
#include "ui/hud/HudLayout.h"
#include "ui/framework/UIAnimationEvent.h"
#include "ui/framework/UIManagerSprites.h"

namespace VORN {

namespace {

// Callers test the result for null: an index from outside may have no row.
std::shared_ptr<tbl::cItemBasicTable_Record> FeedItemRow(int64_t index) {
  return detail::Row(TableManager::itemBasicTable(), tbl::cItemBasicTable_Key(index));
}

// The callback holds only the image's handle, which std::function keeps
// without a heap block.
void FeedIcon(const std::shared_ptr<tbl::cItemBasicTable_Record>& row, const engine::Ref<engine::Image>& image) {
  UIManagerSprites::LoadItemIcon(row, [target = image](engine::Sprite* sprite) {
    // The handle is tested when the sprite arrives, because the image may have been destroyed
    // while it loaded.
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

void UISlot_ItemAcquisitionBase::OnAcquireItem(engine::Any setupRecord) {
  // The object goes active before the setup and the clip, so both work on a shown line.
  gameObject()->SetActive(true);
  Setup(engine::AnyList{std::move(setupRecord)});
  PlayAnimation();
}

void UISlot_ItemAcquisition::Setup(const engine::AnyArgs& args_) {
  // Without arguments no item is shown; the line plays the acquisition sound, if that is switched
  // on, and keeps its content.
  if (!args_ || args_->empty()) {
    const DataManager* dm = DataManager::inst();
    if (dm && dm->ActiveGetItemSound) GameServices::Sound().PlaySE("SE_UI_GET_ITEM");
    return;
  }
  int64_t index = 0;
  int64_t count = 0;
  // Two or more arguments are read as index and count, a single one as a setup record. The count
  // is tried as 64 bits first, then as 32.
  if (args_->size() >= 2) {
    (*args_)[0].TryGet(index);
    // The power-saving list counts in 32 bits.
    if (int32_t small = 0; !(*args_)[1].TryGet(count) && (*args_)[1].TryGet(small)) count = small;
    Apply(index, count, false);
    return;
  }
  ItemAcuisitionSetupArgs record;
  if (!(*args_)[0].TryGet(record)) {
    const DataManager* dm = DataManager::inst();
    if (dm && dm->ActiveGetItemSound) GameServices::Sound().PlaySE("SE_UI_GET_ITEM");
    return;
  }
  // The true marks a count from a record, which OnIcon formats with ToStringItemCount instead of
  // plain digits.
  Apply(record.itemIndex, record.count, true);
}

void UISlot_ItemAcquisition::ShowItem(int64_t itemIndex, int64_t count) { Apply(itemIndex, count, false); }

// Plays the sound even for an unknown index, but then leaves the previous item's fields alone. The
// texts are not written here: OnIcon does that once the sprite is delivered.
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
  // These fields must be set before the load starts, since OnIcon reads them whenever the callback
  // runs.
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
    // A single item hides the count label, while the text below still reads "Name x1".
    c->gameObject()->SetActive(_count > 1);
    c->SetText(_fromRecord ? Arvelin::Extensions::ToStringItemCount(_count, int64_t{99999999}) : std::to_string(_count));
  }
  engine::Text* t = _txtItemText.Get();
  if (!t) return;
  // A pooled line that shows the same item again skips the lookup and the escaping. The empty test
  // covers the first use, when _nameIndex is still 0.
  if (_nameIndex != _row->ITEM_INDEX || _name.empty()) {
    _name = EscapeRichText(TableManager::GetLocalizeString(_row->ITEM_NAME_STRKEY.str(), {}));
    _nameIndex = _row->ITEM_INDEX;
  }
  // ITEM_TEXT_FORMAT, written into the line's own buffer.
  char digits[24];
  // A 64-bit number takes at most 20 characters with its sign, so the 24 suffice and the
  // conversion cannot fail. The digits have no terminating zero, so they are appended up to
  // written.ptr.
  const auto written = std::to_chars(digits, digits + sizeof digits, _count);
  _itemText.assign(_name);
  _itemText += " x";
  _itemText.append(digits, written.ptr);
  t->SetText(_itemText);
}

// The texts are emptied because a reused line is shown before its new icon arrives, and would show
// the last item's name until then.
void UISlot_ItemAcquisition::Hide() {
  if (engine::Text* c = _txtItemCount.Get()) c->SetText("");
  if (engine::Text* t = _txtItemText.Get()) t->SetText("");
  UISlot_ItemAcquisitionBase::Hide();
}

// An absent argument leaves its number at 0.
void UISlot_VisAcquisition::Setup(const engine::AnyArgs& args_) {
  int64_t index = 0;
  int64_t count = 0;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(index);
  if (args_ && args_->size() >= 2) (*args_)[1].TryGet(count);
  ShowItem(index, count);
}

// The amount is written at once, without waiting for the icon, and also when the index has no row.
void UISlot_VisAcquisition::ShowItem(int64_t index, int64_t count) {
  if (const auto row = FeedItemRow(index))
    FeedIcon(row, _imgItem);
  else
    MyDebug::Log(runtime::Format("UISlot_VisAcquisition : Not find itemBasicTable 2 : {0}", {index}));
  if (engine::Text* c = _txtCount.Get()) c->SetText(Arvelin::Extensions::ToStringMoney(count));
}

// ---- The notice.

namespace {

// The banner is activated before its clip plays, since Awake and the clip's end both leave it
// inactive. Without an animation the banner stays hidden.
void PlayNotice(const engine::Ref<engine::GameObject>& banner, const engine::Ref<engine::Animation>& animation) {
  engine::Animation* a = animation.Get();
  if (!a) return;
  if (banner) banner->SetActive(true);
  a->Play();
}

}  // namespace

void UIEntry_GetItemNotice::Awake() {
  Arvelin::UIEntry::Awake();
  // The banners play only when a line asks.
  for (auto [banner, animation] :
       {std::pair{&_itemNotice, &_itemNoticeAnimation}, std::pair{&_visNotice, &_visNoticeAnimation}}) {
    // A banner that is not set is skipped, and its animation handle stays empty, which PlayNotice
    // checks.
    if (!*banner) continue;
    *animation = (*banner)->GetComponent<engine::Animation>();
    if (engine::Animation* a = animation->Get()) a->Stop();
    (*banner)->SetActive(false);
  }
}

void UIEntry_GetItemNotice::PlayItemAnim() { PlayNotice(_itemNotice, _itemNoticeAnimation); }

void UIEntry_GetItemNotice::PlayVisAnim() { PlayNotice(_visNotice, _visNoticeAnimation); }

UIEntry_GetItemNotice* UIEntry_GetItemNotice::Build(engine::GameObject& root) {
  // The banners before the entry: its creation hook fetches their clips.
  auto banner = [&root](const char* name) {
    engine::GameObject* go = FeedChild(root, name);
    auto* animation = go->AddComponent<engine::Animation>();
    engine::AnimationClip clip;
    clip.name = kNoticeClip;
    clip.length = kNoticeSeconds;
    // The event sits at the very end of the clip, at kNoticeSeconds, and reaches the onFinishEvent
    // handler below.
    clip.events.push_back(engine::AnimationEvent{kNoticeSeconds, "OnFinishEvent"});
    animation->AddClip(std::move(clip));
    // A banner goes when its clip ends.
    go->AddComponent<UIAnimationEvent>()->onFinishEvent = [target = engine::Ref<engine::GameObject>(go)] {
      if (target) target->SetActive(false);
    };
    return go;
  };
  engine::GameObject* item = banner("_itemNotice");
  engine::GameObject* vis = banner("_visNotice");
  // The root is inactive while the component is added, so that Awake waits until both banners are
  // assigned. Activating it earlier would let Awake find empty handles and fetch no animations.
  root.SetActive(false);
  auto* notice = root.AddComponent<UIEntry_GetItemNotice>();
  notice->_itemNotice = item;
  notice->_visNotice = vis;
  root.SetActive(true);
  return notice;
}

void UIGetItemNoticeEvent::OnAnimationEvent(std::string_view functionName) {
  const bool item = functionName == "PlayItemAnim";
  if (!item && functionName != "PlayVisAnim") return;
  // The notice is searched at the first event and the handle kept; if that notice is destroyed,
  // the next event searches again.
  if (!_notice) {
    // The notice of the feed this line shows in.
    if (const auto* feed = gameObject()->GetComponentInParent<UIEntry_ItemAcquisitionHud>(true))
      _notice = feed->gameObject()->GetComponentInChildren<UIEntry_GetItemNotice>(true);
  }
  UIEntry_GetItemNotice* notice = _notice.Get();
  if (!notice) return;
  if (item)
    notice->PlayItemAnim();
  else
    notice->PlayVisAnim();
}

// ---- The feed.

void UIEntry_ItemAcquisitionHud::Enqueue(std::pair<int64_t, int64_t> item) {
  // At the bound the oldest item makes room: with 200 waiting, the next one drops the front and
  // the queue stays at 200. SetMaxPending keeps the bound at 1 or more, so front() is never read
  // from an empty ring here.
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
  // The whole batch is queued before the loop starts, so one loop shows it in the given order.
  for (const auto& item : items) Enqueue(item);
  StartLoop();
}

void UIEntry_ItemAcquisitionHud::Setup(const engine::AnyArgs& args_) {
  std::shared_ptr<runtime::Dictionary<int64_t, int64_t>> totals;
  if (args_ && !args_->empty()) (*args_)[0].TryGet(totals);
  // Anything but a dictionary in the first argument leaves the feed as it is.
  if (!totals) return;
  std::vector<std::pair<int64_t, int64_t>> items;
  for (const auto& entry : *totals) items.emplace_back(entry.key, entry.value);
  AddItemData(items);
}

void UIEntry_ItemAcquisitionHud::StartLoop() {
  // An inactive feed cannot run routines; it starts again when shown.
  if (!_isShowComplete || !isActiveAndEnabled()) return;
  // Cleared before the routine starts, so that a further AddItemData only queues its item and the
  // running loop picks it up.
  _isShowComplete = false;
  StartRoutine(ShowLoop());
}

// Waits once until acquisitions may be shown, or until there is no DataManager, then shows a line
// every INTERVAL_UI_APPEAR. The queue is tested again after each wait, so items added meanwhile
// join the same run.
engine::Routine UIEntry_ItemAcquisitionHud::ShowLoop() {
  const engine::WaitUntil waited{[] {
    const DataManager* dm = DataManager::inst();
    return !dm || dm->AcquireItemActive;
  }};
  co_await waited;
  while (!_waitingItemDataQueue.empty()) {
    const auto item = _waitingItemDataQueue.front();
    _waitingItemDataQueue.pop_front();
    ShowLine(item);
    co_await engine::WaitForSeconds{INTERVAL_UI_APPEAR};
  }
  // The wait also follows the last line: three items appear at about 0, 0.25 and 0.5 seconds, and
  // the flag turns true at about 0.75.
  _isShowComplete = true;
}

UISlot_ItemAcquisitionBase* UIEntry_ItemAcquisitionHud::TakeLine(bool currency) {
  auto& pool = currency ? _visAcquisitionPool : _itemAcquisitionPool;
  // Pooled handles may outlive their lines; the dead ones are discarded until a live line turns up
  // or the pool is empty.
  while (!pool.empty()) {
    engine::Ref<UISlot_ItemAcquisitionBase> line = pool.back();
    pool.pop_back();
    if (line) return line.Get();
  }
  engine::GameObject* slot = currency ? SlotVisAcquisition() : SlotItemAcquisition();
  // A new line goes under _contents, or under the feed itself if that is gone. The result is null
  // when the template or its line component is missing.
  engine::GameObject* go =
      slot ? engine::GameObject::Instantiate(slot, _contents ? _contents.Get() : transform()) : nullptr;
  auto* line = go ? go->GetComponent<UISlot_ItemAcquisitionBase>() : nullptr;
  if (!line) MyDebug::LogError(currency ? "UIEntry_ItemAcquisitionHud : no currency line template"
                                        : "UIEntry_ItemAcquisitionHud : no item line template");
  return line;
}

// Neither removes the line from the shown list nor resets its position; both callers do that
// themselves.
void UIEntry_ItemAcquisitionHud::ReturnLine(UISlot_ItemAcquisitionBase* line) {
  line->Hide();
  line->gameObject()->SetActive(false);
  (line->IsCurrencyLine() ? _visAcquisitionPool : _itemAcquisitionPool).push_back(engine::Ref<UISlot_ItemAcquisitionBase>(line));
}

void UIEntry_ItemAcquisitionHud::ShowLine(std::pair<int64_t, int64_t> item) {
  UISlot_ItemAcquisitionBase* line = TakeLine(Extensions::IsCurrencyType(item.first));
  // The loop has already popped the item, so without a line it is passed over and the loop goes
  // on.
  if (!line) return;
  // The new line is added before the loop so that it rises too. From kStartY at -210 it moves to
  // -150, while the two lines before it move to -90 and -30.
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
  // Update compares this with the same clock: a line shown at 10.0 is taken back in the first
  // frame at or after 11.0.
  line->_hideAt = engine::Time::timeAsDouble() + static_cast<double>(INTERVAL_UI_DISAPPEAR);
}

void UIEntry_ItemAcquisitionHud::Update() {
  const double now = engine::Time::timeAsDouble();
  // Lines were shown in order, so the ones due are at the front; a line gone
  // with the panel meanwhile is dropped.
  size_t due = 0;
  while (due < _itemTransformControlList.size()) {
    UISlot_ItemAcquisitionBase* line = _itemTransformControlList[due].Get();
    // The first live line that is not due ends the scan. With times 11.0, 11.25 and 11.5 and the
    // clock at 11.3, two lines go and the third stays.
    if (line && line->_hideAt > now) break;
    if (line) {
      ReturnLine(line);
      // ShowLine adds kRise to the current position, so a pooled line must go back to the start or
      // it would appear higher at each reuse.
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

// Drops the waiting items too, unlike OnDisable. The stopped loop can no longer set
// _isShowComplete itself; left false, it would keep StartLoop from ever starting again.
void UIEntry_ItemAcquisitionHud::Init(engine::AnyArgs) {
  _waitingItemDataQueue.clear();
  StopAllRoutines();
  ClearLines();
  _isShowComplete = true;
}

// The waiting items stay queued, and OnEnable resumes with them.
void UIEntry_ItemAcquisitionHud::OnDisable() {
  ClearLines();
  _isShowComplete = true;
  Arvelin::UIEntry::OnDisable();
}

void UIEntry_ItemAcquisitionHud::OnEnable() {
  Arvelin::UIEntry::OnEnable();
  if (!_waitingItemDataQueue.empty()) StartLoop();
}

void UIEntry_ItemAcquisitionHud::RegisterTemplates() {
  // A line's appear clip plays its banner of the notice as it starts.
  auto appear = [](engine::GameObject& root, const char* event) {
    auto* animation = root.AddComponent<engine::Animation>();
    engine::AnimationClip clip;
    clip.name = kAppearClip;
    clip.length = INTERVAL_UI_APPEAR;
    // At time 0 the event fires as the clip starts, so the banner comes up together with the line.
    clip.events.push_back(engine::AnimationEvent{0.0f, event});
    animation->AddClip(std::move(clip));
    root.AddComponent<UIGetItemNoticeEvent>();
    return animation;
  };
  engine::Templates::Register<UISlot_ItemAcquisition>([appear](engine::TemplateContext& t) {
    engine::GameObject& root = t.root();
    root.transform()->SetLocalPosition(engine::Vector3(0, kStartY, 0));
    auto* line = root.AddComponent<UISlot_ItemAcquisition>();
    line->_animation = appear(root, "PlayItemAnim");
    line->_imgItem = t.Widget<engine::Image>("_imgItem");
    line->_txtItemCount = t.Widget<engine::Text>("_txtItemCount");
    line->_txtItemText = t.Widget<engine::Text>("_txtItemText");
    // A line only tells: a tap under it goes through to the HUD.
    LetTapsThrough(&root);
  });
  engine::Templates::Register<UISlot_VisAcquisition>([appear](engine::TemplateContext& t) {
    engine::GameObject& root = t.root();
    root.transform()->SetLocalPosition(engine::Vector3(0, kStartY, 0));
    auto* line = root.AddComponent<UISlot_VisAcquisition>();
    line->_animation = appear(root, "PlayVisAnim");
    line->_imgItem = t.Widget<engine::Image>("_imgItem");
    line->_txtCount = t.Widget<engine::Text>("_txtCount");
    LetTapsThrough(&root);
  });
}

UIEntry_ItemAcquisitionHud* UIEntry_ItemAcquisitionHud::Build(engine::GameObject& root) {
  auto* feed = root.AddComponent<UIEntry_ItemAcquisitionHud>();
  feed->_contents = FeedChild(root, "_contents")->transform();
  // A key that yields no game object gives an empty handle; TakeLine then logs the missing
  // template when it needs a new line.
  auto slot = [](const char* key) {
    return engine::Ref<engine::GameObject>(dynamic_cast<engine::GameObject*>(engine::AssetCatalogue::LoadAsset(key)));
  };
  feed->_slotItemAcquisition = slot(UISlot_ItemAcquisition::StaticType().name);
  feed->_slotVisAcquisition = slot(UISlot_VisAcquisition::StaticType().name);
  // The notice must sit below the feed's root, because UIGetItemNoticeEvent looks for it among the
  // feed's children.
  UIEntry_GetItemNotice::Build(*FeedChild(root, "_getItemNotice"));
  return feed;
}

}  // namespace VORN
