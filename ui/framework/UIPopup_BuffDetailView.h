#pragma once
// The buffs or the debuffs on one pawn, one row per skill that applied
// them, kept current while the pawn's buffs change.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "framework/UIButton.h"
#include "framework/UIToggle.h"
#include "framework/UIWindow.h"
#include "rx/Disposable.h"
#include "shell/BuffData.h"
#include "tables/gen/Enums.h"
#include "ui/framework/UILoopVerticalScrollRect.h"
#include "ui/framework/UITabSet.h"

namespace engine {
template <class T>
class WidgetFields;
class TemplateContext;
}

namespace VORN {

class cBasePawnData;


class UIPopup_BuffDetailView : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_BuffDetailView, Arvelin::UIPopup)

 public:
  struct cBuffDetailData {
    int32_t _pawnId = 0;
    int64_t _skillIndex = 0;
    std::vector<sBuffData> _buffDatas;
  };
  static void DeclareFields(engine::WidgetFields<UIPopup_BuffDetailView>& f);
  // The template's places: the two tabs over the list, close in the corner.
  static void LayOut(engine::TemplateContext& t, UIPopup_BuffDetailView& w);
  // The outlaw penalties on the player's own heroes (the outlaw model's).
  static void SetBaronPenaltySource(std::function<std::vector<sBuffData>()> source);
  // The arena battle world's pawns: false while the current zone world is
  // not the arena battle world, else true with the pawn it holds (or none).
  using ArenaPawnSource = std::function<bool(int32_t pawnId, std::shared_ptr<cBasePawnData>& pawn)>;
  static void SetArenaBattlePawnSource(ArenaPawnSource source);
  static bool HasBaronPenaltySource();
  static bool HasArenaBattlePawnSource();

  // [pawn id]; the same pawn again closes the view.
  void Open(engine::AnyArgs args_) override;
  void Close(engine::AnyArgs args_) override;
  void SetBuffView();
  int32_t CurBuffDetailPawnId() const { return _curBuffDetailPawnId; }
  eNetBuffType CurShowBuffType() const { return _curShowBuffType; }

  engine::Ref<UILoopVerticalScrollRect> _buffDetailScroll;
  engine::Ref<Arvelin::UIButton> _btnCloseBuffDetailView;
  engine::Ref<Arvelin::UIToggle> _tglShowBuff;
  engine::Ref<Arvelin::UIToggle> _tglShowDebuff;
  engine::Ref<UITabSet> _tabSet;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Rebuild(const std::vector<sBuffData>* buffs);

  std::vector<sBuffData> _curBuffDatas;
  eNetBuffType _curShowBuffType = eNetBuffType::BUFF;
  int32_t _curBuffDetailPawnId = 0;
  rx::Disposable _buffObserver;
};

}  // namespace VORN
