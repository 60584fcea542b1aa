#pragma once
// The family's information panel: portrait, number, name, introduction,
// level and experience, guild, outlaw level and battle power with its reward
// list; and the popup in which the player rewrites the introduction.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIInputField.h"
#include "framework/UIWidgets.h"
#include "framework/UIWindow.h"

namespace engine {
template <class T>
class WidgetFields;
template <class T>
class TemplateParts;
class GameObject;
}  // namespace engine

namespace VORN {

class UIEntry_UserProfile;
class UILoopHorizontalScrollRect;

class UIEntry_AccountInfo : public Arvelin::UIEntry {
  VORN_ENGINE_TYPE(UIEntry_AccountInfo, Arvelin::UIEntry)

 public:
  static constexpr const char* EXP_PERCENT_FORMAT = "{0} / {1}";
  static constexpr int32_t MAX_EXHIB_CHAR_COUNT = 4;
  struct ExpShown {
    float cur = 0;
    float need = 0;
    float bar = 0;
  };
  // Experience within the level, and the bar (0 to 100); none without a
  // record of the level. A need of 0 gives a bar of 0.
  static std::optional<ExpShown> ExpRatio(int16_t level, int64_t totalExp);
  // The profile key of a family: "{uid}_USER_PROFILE_INDEX".
  static std::string ProfileKey(uint64_t familyUid);

  static void DeclareFields(engine::WidgetFields<UIEntry_AccountInfo>& f);
  static void DeclareParts(engine::TemplateParts<UIEntry_AccountInfo>& p);
  void Setup(const engine::AnyArgs& args_) override;
  void SetUIDetailInfo();
  void InitUIDetailInfo();
  void ShowBaronInfo();
  void UidCopyToClipboard();
  void InitPowerRewardScrollRect();

  engine::Ref<UIEntry_UserProfile> _slotUserProfile;
  engine::Ref<Arvelin::UITextTMP> _txtUid;
  engine::Ref<Arvelin::UIButton> _btnCopy;
  engine::Ref<Arvelin::UIText> _txtFamilyName;
  engine::Ref<Arvelin::UIButton> _btnModFamilyName;
  engine::Ref<Arvelin::UIButton> _btnModFamilyDesc;
  engine::Ref<Arvelin::UIText> _txtFamiliyDesc;
  engine::Ref<Arvelin::UITextTMP> _txtFamilyLevel;
  engine::Ref<Arvelin::UITextTMP> _txtLevelRatio;
  engine::Ref<Arvelin::UISlider> _sldrExpBar;
  engine::Ref<Arvelin::UIImage> _guildFrameImg;
  engine::Ref<Arvelin::UIImage> _guildMarkImg;
  engine::Ref<Arvelin::UIText> _txtGuildName;
  engine::Ref<Arvelin::UITextTMP> _txtFamilyCombatPower;
  engine::Ref<UILoopHorizontalScrollRect> _srPowerReward;
  engine::Ref<Arvelin::UIImage> _imgLeqgueIcon;
  engine::Ref<Arvelin::UIImage> _imgLeqgueNumber;
  engine::Ref<Arvelin::UITextTMP> _txtLeagueName;
  engine::Ref<Arvelin::UITextTMP> _txtRangPoint;
  engine::Ref<engine::GameObject> _baronPanel;
  engine::Ref<Arvelin::UITextTMP> _baronLevel;
  engine::Ref<Arvelin::UITextTMP> _baronScore;
  int32_t _familyCombatPower = 0;

 protected:
  void Awake() override;
};

class UIPanel_Account_Info : public Arvelin::UIPanel {
  VORN_ENGINE_TYPE(UIPanel_Account_Info, Arvelin::UIPanel)

 public:
  static void DeclareFields(engine::WidgetFields<UIPanel_Account_Info>& f);
  static void DeclareParts(engine::TemplateParts<UIPanel_Account_Info>& p);
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;

  engine::Ref<Arvelin::UIButton> _btnBack;
  engine::Ref<Arvelin::UIButton> _btnQuit;
  engine::Ref<Arvelin::UITextTMP> _txtPanelTitle;
  engine::Ref<UIEntry_AccountInfo> _info;

 protected:
  void Awake() override;
};

class UIPopup_FamilyNotice : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_FamilyNotice, Arvelin::UIPopup)

 public:
  struct cFamilyNoticePopupArgs {
    std::function<void(std::string)> onFamilyIntroduceChanged;
  };
  // The introduction's longest length in UTF-16 units. No table sets it:
  // a few lines of the info panel. The server has the last word; this only
  // spares the player a text it would cut.
  static constexpr int32_t kIntroduceLength = 100;

  static void DeclareFields(engine::WidgetFields<UIPopup_FamilyNotice>& f);
  // [shared cFamilyNoticePopupArgs].
  void Open(engine::AnyArgs args_) override;
  void SendPkt_NtfyFamilyIntroduceUPdate(const std::string& text);
  void OnClickOk();

  engine::Ref<Arvelin::UIButton> _btnClose;
  engine::Ref<Arvelin::UIInputField> _inputNewName;
  engine::Ref<Arvelin::UIButton> _btnOk;
  engine::Ref<Arvelin::UIButton> _btnCancel;

 protected:
  void Awake() override;

 private:
  std::function<void(std::string)> _onFamilyIntroduceChanged;
};

void RegisterAccountInfoTemplates();

}  // namespace VORN
