/*
 * Declares the mailbox's windows, popups, list entries and row slots, with the two record pointer
 * types they pass around. Data enters a window through Open and a row or list through Setup, both
 * taking type-erased arguments, so the order and exact types noted above each override are a
 * contract that the compiler does not check. Records are held by shared pointer, which keeps a
 * shown letter alive even when the list it came from is replaced.
 */
#pragma once
// The mailbox: the panel with its three category tabs and letter list, the
// reading and writing popups, the attachment strip and the popup of
// collected items. The lists live in the mail model; the panel redraws on
// its update event and keeps no copy.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/Animator.h"
#include "engine/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIToggle.h"
#include "framework/UIWindow.h"
#include "messages/c2wb/Mail_records.h"
#include "messages/common/MailRecords_records.h"
#include "ui/framework/ItemPicture.h"
#include "ui/framework/UILoopHorizontalScrollRect.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/framework/UISlot_ItemIcon.h"
#include "ui/screens/mail/MailRules.h"

namespace engine {
// Named only by reference in the DeclareFields declarations below, so this forward declaration is
// enough here; a source file that defines one of them needs the full template.
template <class T>
class WidgetFields;
}

namespace VORN {

using MailListPtr = std::shared_ptr<NetPacket::sNetMailListT>;
using MailViewPtr = std::shared_ptr<NetPacket::C2WB::sNetRecv_MailViewT>;

// One letter row. It keeps its mail and category as members, so its buttons can act on the letter
// the row shows at that moment, not on one fixed when the row was made.
class UISlot_MailLetter : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_MailLetter, Arvelin::UISlot)

 public:
  // Sizes _mailItemArray at compile time: the row has no cell for a fifth attached item.
  static constexpr size_t kIconCells = 4;
  // Static, because fields are described through member pointers of the class, before or without
  // any instance.
  static void DeclareFields(engine::WidgetFields<UISlot_MailLetter>& f);
  // [mail, category].
  void Setup(const engine::AnyArgs& args_) override;
  void ApplyTime(int64_t spanSeconds);
  // Returns a reference to the row's own pointer, null in a fresh row. Copy the pointer if it must
  // still mean the same mail after another Setup.
  const MailListPtr& MailInfo() const { return _mailListInfo; }

  engine::Ref<engine::Text> _txtSender;
  engine::Ref<engine::Text> _txtMailTitle;
  engine::Ref<engine::Text> _txtMailTime;
  engine::Ref<engine::Text> _txtReceive;
  engine::Ref<Arvelin::UIButton> _btnMessage;
  engine::Ref<Arvelin::UIButton> _btnReceive;
  engine::Ref<Arvelin::UIButton> _btnLock;
  engine::Ref<engine::Image> _imgClock;
  engine::Ref<engine::Image> _imgLockOn;
  engine::Ref<engine::Image> _imgRedDot;
  std::array<engine::Ref<UISlot_ItemIcon>, kIconCells> _mailItemArray;

 protected:
  void Awake() override;

 private:
  // Shared ownership: the row can go on reading the record even after the list that delivered it
  // has let it go.
  MailListPtr _mailListInfo;
  // NONE marks a row not yet given a category, so it cannot be taken for one under the normal tab.
  eNetMailCategory _category = eNetMailCategory::NONE;
};

class UIEntry_ScrollLetters : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_ScrollLetters, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_ScrollLetters>& f);
  // [list of mails, category].
  void Setup(const engine::AnyArgs& args_) override;
  // The typed way in beside the type-erased one. Both are declared in this class on purpose: a
  // subclass that declares only one Setup hides the other from callers using the subclass type.
  void Setup(const std::vector<MailListPtr>& mails, eNetMailCategory category);

  engine::Ref<UILoopVerticalScrollRect> _loopScroll;
};

// One attached item as an icon with its count and an animated background. The item index and the
// picture load belong together: whatever changes the item has to renew the load as well, or a
// picture of the former item could show.
class UISlot_MailItem : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_MailItem, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_MailItem>& f);
  // [cJsonMailItemInfo].
  void Setup(const engine::AnyArgs& args_) override;
  void LoadItemData(int64_t itemIndex);
  void PlayGradeAnimation(const std::shared_ptr<const tbl::cItemBasicTable_Record>& record, int64_t itemIndex);
  int64_t ItemIndex() const { return _itemIndex; }

  engine::Ref<engine::Image> _img_BackGround;
  engine::Ref<engine::Image> _img_ItemIcon;
  engine::Ref<engine::Text> _txt_countValue;
  engine::Ref<engine::Animator> _animBG;

 protected:
  void OnDestroy() override;

 private:
  // 0 until an item has been loaded into the cell.
  int64_t _itemIndex = 0;
  // Held by value, so the load's handle lives no longer than the cell.
  ItemPictureLoad _picture;
};

class UIEntry_ScrollItems : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_ScrollItems, Arvelin::UIEntry)

 public:
  static void DeclareFields(engine::WidgetFields<UIEntry_ScrollItems>& f);
  void Setup(const engine::AnyArgs& args_) override;
  void Setup(const std::vector<cJsonMailItemInfo>& items);

  engine::Ref<UILoopHorizontalScrollRect> _loopScroll;
};

class UIPopup_Mail_Reward : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_Mail_Reward, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_Mail_Reward>& f);
  // [item index -> count, in the model's order].
  void Open(engine::AnyArgs args_) override;
  // Going back closes, and every closing hides first.
  void Close(engine::AnyArgs args_) override;
  void Hide() override;
  // Takes finished item objects, whereas Open receives only counts by item index, so the
  // conversion has to come before this call.
  void InitScrollData(const std::vector<std::shared_ptr<cItemData>>& items);

  engine::Ref<Arvelin::UIButton> _btnScreenEnter;
  engine::Ref<engine::Text> _txtmailReward;
  engine::Ref<engine::RectTransform> _rectFxEffect;
  engine::Ref<engine::Animation> _anim;
  engine::Ref<UILoopVerticalScrollRect> _scrollRect;

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  void StopEffect();
};

// The mailbox panel. Reading a letter takes a round trip to the server, so a reply can arrive
// after the panel was closed and opened again: one asked for under serial 3 must open nothing once
// the serial is 4.
class UIPanel_MailMain : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_MailMain, Arvelin::UIPanel)

 public:
  static void DeclareFields(engine::WidgetFields<UIPanel_MailMain>& f);
  // [the action that re-checks the HUD's mail alarm (may be absent)].
  void Open(engine::AnyArgs args_) override;
  void UpdateMailData();
  void CheckNewMail(eNetMailCategory category);
  void CheckRedDotByMessageOpen(eNetMailCategory category);
  void GetMailViewInfo(uint64_t mailUid);
  void WriteLetter();
  eNetMailCategory CurrentCategory() const { return _curMailType; }

  engine::Ref<Arvelin::UIToggle> _tglNormalMail;
  engine::Ref<Arvelin::UIToggle> _tglAccountMail;
  engine::Ref<Arvelin::UIToggle> _tglLetterMail;
  engine::Ref<engine::Image> _imgNormalDot;
  engine::Ref<engine::Image> _imgAccountDot;
  engine::Ref<engine::Image> _imgLetterDot;
  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIButton> _btnHome;
  engine::Ref<Arvelin::UIButton> _btnAllDelete;
  engine::Ref<Arvelin::UIButton> _btnWriteLetter;
  engine::Ref<engine::Text> _txtWriteLetter;
  engine::Ref<engine::Text> _txtTotalLetterCount;
  engine::Ref<UIEntry_ScrollLetters> _entry_ScrollLetters;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ShowCategory(eNetMailCategory category);
  void OnMailUiUpdate();
  // The caller decides overLimit, so the limit is judged where the letter's row and attachments
  // are at hand.
  void OnAttach(uint64_t mailUid, bool overLimit);
  void OnDelete(uint64_t mailUid);
  // imgLock is borrowed: the panel does not own it, and a plain pointer does not tell when the
  // object is gone.
  void OnLock(uint64_t mailUid, bool isLock, engine::GameObject* imgLock);
  void RunRedDotAction() const;
  // The category type also has NONE, which has no dot among the three images, so check the result
  // before using it.
  engine::Image* DotOf(eNetMailCategory category) const;

  // Starts at a real category, so CurrentCategory gives a usable answer before any tab was shown.
  eNetMailCategory _curMailType = eNetMailCategory::NORMAL;
  bool _isToggleReady = false;
  // Empty when Open was given no action. Calling an empty std::function throws, so test it before
  // each call.
  std::function<void()> _runmainRedDotControl;
  std::function<void()> _typeAction;
  // Bumped at each opening, so a reading reply of an earlier one opens nothing.
  uint32_t _viewSerial = 0;
};

class UIPopup_Mail_Message : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_Mail_Message, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_Mail_Message>& f);
  // [the reply record, its category].
  void Open(engine::AnyArgs args_) override;
  void ReplyMail();
  const MailViewPtr& MailInfo() const { return _mailInfo; }

  engine::Ref<engine::Text> _txt_Title;
  engine::Ref<engine::Text> _txt_Sender;
  engine::Ref<engine::Text> _txt_Content;
  engine::Ref<engine::Text> _txt_Enter;
  engine::Ref<engine::ScrollRect> _scrollText;
  engine::Ref<UIEntry_ScrollItems> _entry_scrollItems;
  engine::Ref<Arvelin::UIButton> _btn_Close;
  engine::Ref<Arvelin::UIButton> _btn_Enter;
  engine::Ref<Arvelin::UIButton> _btn_Reply;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Null until a reply record was stored. The popup shares the record, so it can still be used for
  // an answer while the popup is open.
  MailViewPtr _mailInfo;
  std::function<void()> _enterAction;
};

// One receiver of the writing popup's list.
struct sMailReplyList {
  // The defaults, uid 0 and level 0 with an empty name, describe a receiver that was never filled
  // in.
  std::string _userName;
  uint64_t _userUid = 0;
  int32_t _userLv = 0;
};

class UISlot_Mail_ReplyTarget : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_Mail_ReplyTarget, Arvelin::UISlot)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_Mail_ReplyTarget>& f);
  void Setup(const engine::AnyArgs& args_) override;

  engine::Ref<engine::Text> _txtTargetLevelName;
  engine::Ref<Arvelin::UIButton> _selectBtn;

 private:
  // A copy, not a pointer into the popup's list: rebuilding that vector moves or destroys its
  // elements, and the row's data must stay valid.
  sMailReplyList _targetData;
};

class UIPopup_Mail_Reply : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_Mail_Reply, Arvelin::UIPopup)

 public:
  static void DeclareFields(engine::WidgetFields<UIPopup_Mail_Reply>& f);
  // [receiver name to preset (optional)].
  void Open(engine::AnyArgs args_) override;
  void SetMailInfo(const std::string& receiverName);
  // The receiver goes in as text, like the title and the contents; the uid kept in a list row is
  // not part of this call.
  void SendPkt_MailSend(const std::string& target, const std::string& title, const std::string& contents);
  // A view of the live list. References to its elements end when the list is rebuilt, so copy what
  // must be kept.
  const std::vector<sMailReplyList>& ReplyList() const { return _replyList; }

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIButton> _btnSend;
  engine::Ref<engine::Text> _txtSendMail;
  engine::Ref<Arvelin::UIToggle> _tglFriend;
  engine::Ref<Arvelin::UIToggle> _tglGuild;
  engine::Ref<engine::InputField> _inputField_Receiver;
  engine::Ref<engine::InputField> _inputField_Title;
  engine::Ref<engine::InputField> _inputField_Content;
  engine::Ref<engine::Text> _txtSendMailCount;
  engine::Ref<UILoopVerticalScrollRect> _loopScroll;

 protected:
  void Awake() override;

 private:
  void OnSend();
  void FillGuild();
  void ShowList();

  std::vector<sMailReplyList> _replyList;
};

// The mail count label of the writing popup: "<left> / <daily maximum>".
std::string MailSendCountText();

// Registers nothing until it is called, so start-up code has to run it before the first mail list
// needs its cells.
void RegisterMailTemplates();

}  // namespace VORN
