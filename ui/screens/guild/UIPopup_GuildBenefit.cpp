/*
 * Shows one guild level's benefits at a time: member limit, buff lines and other content. Open
 * starts on the own guild's level, and the previous and next buttons move _curPage by one. Both
 * routes end in OnChangePage, which reads the level's benefit row, then the skill row it points
 * to, and fills the texts. _curPage has to be set before OnChangePage runs, since the level label
 * is drawn from it.
 */
#include "ui/screens/guild/UIPopup_GuildBenefit.h"

#include "engine/OpenShape.h"
#include "engine/ui/Templates.h"
#include "framework/Extensions.h"
#include "framework/MyDebug.h"
#include "state/models/GuildConstants.h"
#include "state/models/cGuildData.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cGuildBenefitTable.h"
#include "tables/gen/cSkillLevelTable.h"
#include "ui/screens/guild/GuildLevelTexts.h"
#include "ui/screens/guild/GuildRules.h"

namespace VORN {

void UIPopup_GuildBenefit::DeclareFields(engine::WidgetFields<UIPopup_GuildBenefit>& f) {
  using P = UIPopup_GuildBenefit;
  f.Field("_txtGuildLv", &P::_txtGuildLv);
  f.Field("_txtExpansion", &P::_txtExpansion);
  f.Field("_txtBuff", &P::_txtBuff);
  f.Field("_txtContent", &P::_txtContent);
  f.Field("_btnPrev", &P::_btnPrev);
  f.Field("_btnNext", &P::_btnNext);
  f.Field("_btnClose", &P::_btnClose);
}

void UIEntry_GuildBenefitItem::DeclareFields(engine::WidgetFields<UIEntry_GuildBenefitItem>& f) {
  f.Field("_txtExpansion", &UIEntry_GuildBenefitItem::_txtExpansion);
  f.Field("_txtBuff", &UIEntry_GuildBenefitItem::_txtBuff);
  f.Field("_txtContent", &UIEntry_GuildBenefitItem::_txtContent);
}

void UIPopup_GuildBenefit::Awake() {
  Arvelin::UIPopup::Awake();
  engine::Ref<UIPopup_GuildBenefit> self(this);
  if (_btnPrev) _btnPrev->onClick().AddListener([self] {
      if (self && self->_curPage > 1) self->OnChangePage(--self->_curPage);
    });
  if (_btnNext) _btnNext->onClick().AddListener([self] {
      // The limit itself is a page: with a limit of 10, page 9 moves to 10 and page 10 stays. A
      // limit of 0 keeps the button idle.
      if (self && self->_curPage < GuildConst::NumberOr(eGuildConst::GUILD_LIMIT_LEVEL, 0))
        self->OnChangePage(++self->_curPage);
    });
  if (_btnClose) _btnClose->onClick().AddListener([self] {
      if (self) self->Back(std::nullopt);
    });
}

VORN_OPEN_SHAPE(UIPopup_GuildBenefit, Args<>)
void UIPopup_GuildBenefit::Open(engine::AnyArgs args_) {
  Arvelin::UIPopup::Open(std::move(args_));
  cGuildData* guild = guild::OwnGuild();
  // A player with no guild starts at level 1.
  _curPage = guild ? guild->Level() : 1;
  OnChangePage(_curPage);
}

void UIPopup_GuildBenefit::OnChangePage(int32_t level) {
  const auto benefit = detail::Row(TableManager::guildBenefitTable(), static_cast<int64_t>(level));
  if (!benefit) {
    MyDebug::LogError("Not Found guildBenefitTable Key : " + std::to_string(level));
    return;
  }
  // The benefit row holds both halves of the skill key, index and level. Both rows are fetched
  // before any text is written, so a missing one leaves the previous page's texts whole instead of
  // mixing two levels.
  const auto skill = detail::Row(TableManager::skillLevelTable(), benefit->GUILD_FUNCTION_VALUE_02_01,
                                 benefit->GUILD_FUNCTION_VALUE_02_02);
  if (!skill) {
    MyDebug::LogError("Not Found skillLevelTable Key : " + std::to_string(benefit->GUILD_FUNCTION_VALUE_02_01) +
                      ", SubKey : " + std::to_string(benefit->GUILD_FUNCTION_VALUE_02_02));
    return;
  }
  if (_txtExpansion) _txtExpansion->SetText(guild::BenefitMemberText(*benefit));
  if (_txtGuildLv) _txtGuildLv->SetText(Arvelin::Extensions::ToStringLevel(_curPage));
  if (_txtBuff) _txtBuff->SetText(guild::SkillAbilityLines(*skill));
  if (_txtContent) _txtContent->SetText(guild::BenefitContentText(*benefit));
}

}  // namespace VORN
