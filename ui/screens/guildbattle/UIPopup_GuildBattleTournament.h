/*
 * The bracket is held as a tree of rounds, each a list of pairs of a box slot and a line slot.
 * Both slot kinds share one base, which owns the guild mark images and the handles of their
 * running loads. They fill themselves from the same list of entries, each slot by its own index
 * into the bracket, while the popup takes the reply that carries the data.
 */
#pragma once
// The season's knock-out bracket of up to sixteen guilds: each first-stage
// box with its guild's mark and name, and for every later stage the guild
// that went through, the win and defeat markers and the lines in the
// winner's colour. Each opening asks the web API for the bracket.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/UIButton.h"
#include "framework/UIControl.h"
#include "framework/UIWindow.h"

namespace engine {
template <class T>
class WidgetFields;
}

namespace VORN {

namespace NetPacket {
// A forward declaration is enough here, because shared_ptr can hold an incomplete type; code that
// reads an entry's members needs the full packet type.
struct sNetGuildBattleTournamentInfoT;
}
namespace NetPacket::C2WB {
struct sNetRecv_GuildBattleTournamentListT;
}

using TournamentList = std::vector<std::shared_ptr<NetPacket::sNetGuildBattleTournamentInfoT>>;

// SetData is pure virtual, so this class cannot be created by itself; a form must derive from it
// and supply its own drawing.
class UISlot_GuildBattleTournamentBaseInfo : public Arvelin::UISlot {
  VORN_ENGINE_TYPE(UISlot_GuildBattleTournamentBaseInfo, Arvelin::UISlot)

 public:
  // Left empty on purpose of the interface: slots get their content through SetInfo and SetData,
  // not through untyped arguments.
  void Setup(const engine::AnyArgs&) override {}
  void SetInfo(const TournamentList& list, int32_t curIndex, bool isEndGame);
  virtual void SetData(const TournamentList& list, int32_t curIndex, bool isEndGame) = 0;
  static int32_t FindParentIndex(int32_t curIndex);
  uint64_t GuildUid() const { return _GuildUid; }

  engine::Ref<engine::Image> _MarkBG;
  engine::Ref<engine::Image> _MarkIcon;

 protected:
  void OnDestroy() override;

 private:
  void SetMark(const NetPacket::sNetGuildBattleTournamentInfoT* entry);
  void StopMarkLoads();

  uint64_t _GuildUid = 0;
  // The icon and its background load separately, so each has its own handle and both must be
  // stopped.
  engine::RoutineHandle _CoMarkIconLoader;
  engine::RoutineHandle _CoMarkBgLoader;
};

class UISlot_GuildBattleTournamentInfoBoxForm : public UISlot_GuildBattleTournamentBaseInfo {
  VORN_ENGINE_TYPE(UISlot_GuildBattleTournamentInfoBoxForm, UISlot_GuildBattleTournamentBaseInfo)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_GuildBattleTournamentInfoBoxForm>& f);
  void SetData(const TournamentList& list, int32_t curIndex, bool isEndGame) override;

  engine::Ref<engine::Text> _GuildName;
  engine::Ref<engine::Image> _Win;
  engine::Ref<engine::Image> _Lose;
};

class UISlot_GuildBattleTournamentInfoLineForm : public UISlot_GuildBattleTournamentBaseInfo {
  VORN_ENGINE_TYPE(UISlot_GuildBattleTournamentInfoLineForm, UISlot_GuildBattleTournamentBaseInfo)

 public:
  static void DeclareFields(engine::WidgetFields<UISlot_GuildBattleTournamentInfoLineForm>& f);
  void SetData(const TournamentList& list, int32_t curIndex, bool isEndGame) override;

  engine::Ref<engine::Image> _ImgBlind;
  std::array<engine::Ref<engine::Image>, 2> _LineFormData;
  engine::Ref<engine::Image> _FinalLine;
};

class UIPopup_GuildBattleTournament : public Arvelin::UIPopup {
  VORN_ENGINE_TYPE(UIPopup_GuildBattleTournament, Arvelin::UIPopup)

 public:
  // Each value is the power of two in its name: Round_16 is 4 as 2^4 = 16, Round_2 is 1, and Final
  // is 0. Stepping one round towards the final therefore subtracts one.
  enum class TournamentPosition : int32_t { Final = 0, Round_2 = 1, Round_4 = 2, Round_8 = 3, Round_16 = 4 };
  struct TournametForm {
    engine::Ref<UISlot_GuildBattleTournamentInfoBoxForm> _BoxForm;
    engine::Ref<UISlot_GuildBattleTournamentInfoLineForm> _LineForm;
  };
  struct TournamentTree {
    TournamentPosition PositionType = TournamentPosition::Final;
    std::vector<TournametForm> _Forms;
  };

  static void DeclareFields(engine::WidgetFields<UIPopup_GuildBattleTournament>& f);
  void Open(engine::AnyArgs args_) override;
  void SetData(const std::shared_ptr<NetPacket::C2WB::sNetRecv_GuildBattleTournamentListT>& reply);

  engine::Ref<Arvelin::UIButton> _CloseBtn;
  std::vector<TournamentTree> TournamentTree_;

 protected:
  void Awake() override;
};

void RegisterGuildBattleTournamentTemplates();

}  // namespace VORN
