/*
 * Shows and hides a placed gadget from a repeating check: every 0.1 s CheckVisibility weighs
 * camera view, squared distance to the party leader and quest state, then asks for the model and
 * its name mark. Showing rents a model from the zone through a callback; SetPawnModel then
 * measures it, finds its mark and applies the wish remembered in _isShowMark. _modelRent ties each
 * arrival to the request behind it, so a late model goes back. The record must be stored before
 * the check starts, since SetObservable subscribes nothing without one. GatherGadgetPawn listens
 * to the state value and turns each change into an animator trigger and a rented effect.
 */
#include "pawns/kinds/GadgetPawn.h"

#include <cmath>
#include <string>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Renderer.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "framework/MyDebug.h"
#include "pawns/core/PawnServices.h"
#include "pawns/factory/GadgetPawnFactory.h"
#include "pawns/kinds/PlayerPawn.h"
#include "rx/MainThreadScheduler.h"
#include "rx/ObservableTriggers.h"
#include "shell/CameraManager.h"
#include "shell/Cameras.h"
#include "state/DataManager.h"
#include "state/StateServices.h"
#include "state/models/cQuestData.h"
#include "state/models/cQuestDatas.h"
#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cGadgetBasicTable.h"
#include "tables/gen/cSystemValueTable.h"

namespace VORN {

namespace {

// The gather requests' view of a gadget: gone with the gadget.
class GadgetStateView final : public IStateGadgetPawn {
 public:
  explicit GadgetStateView(GadgetPawn* pawn) : pawn_(pawn) {}
  // Reads as 0 once the gadget is gone, the same value as a gadget whose index was not set.
  int64_t spawnIdx() const override {
    GadgetPawn* p = pawn_.Get();
    return p ? p->SpawnIdx() : 0;
  }
  // A gadget that no longer exists counts as dead, so holders of the view need no separate check
  // for that.
  bool IsDeadState() const override {
    GadgetPawn* p = pawn_.Get();
    return !p || p->CurState() == ePawnState::STATE_DEAD;
  }
  // Goes through the pawn's virtual SetState, so DEAD also starts the revival timer there. A state
  // outside the three cases changes nothing.
  void SetState(eStateGadgetState state) override {
    GadgetPawn* p = pawn_.Get();
    if (!p) return;
    switch (state) {
      case eStateGadgetState::IDLE: p->SetState(ePawnState::STATE_IDLE); break;
      case eStateGadgetState::DEAD: p->SetState(ePawnState::STATE_DEAD); break;
      case eStateGadgetState::GATHER: p->SetState(ePawnState::STATE_GATHER); break;
    }
  }

 private:
  // A reference that turns null with the pawn; each method fetches it once and tests it before
  // use.
  engine::Ref<GadgetPawn> pawn_;
};

// Without the system value table the fallback comes back unchanged, so distances stay usable.
float SystemFloat(const char* key, float fallback) {
  const auto* values = TableManager::systemValueTable();
  return values ? values->TryGetSingle(key, fallback) : fallback;
}

// The own party's leader on the map.
PlayerPawn* Leader(IPawnZoneWorld* zone) {
  // Null without a zone or DataManager; callers must handle a map that has no leader.
  DataManager* dm = DataManager::inst();
  return zone && dm ? zone->UserPawn(dm->LeaderSlotIndex()) : nullptr;
}

float HalfExtentX(const engine::Renderer& r) { return std::fabs(r.bounds().extents.x); }

}  // namespace

// Zero doubles as the "not read yet" mark that ReadClassValues tests.
float GadgetPawn::_sqrDistance = 0.0f;
// Holds 400, the square of 20, until the first read replaces it.
float GadgetPawn::_sqrGadgetExposure = 400.0f;

void GadgetPawn::ResetClassValuesForTests() {
  _sqrDistance = 0.0f;
  _sqrGadgetExposure = 400.0f;
}

void GadgetPawn::ReadClassValues() {
  // The first read serves all gadgets of the class, so a value taken from the fallback stays for
  // later gadgets too.
  if (_sqrDistance != 0.0f) return;
  const float icon = SystemFloat("UI_INTERACTION_ICON_OUTPUT", 10.0f);
  const float exposure = SystemFloat("GADGET_EXPOSURE", 10.0f);
  // Kept squared so that the check can compare them with sqrMagnitude and needs no root: a
  // distance of 10 is stored as 100.
  _sqrDistance = icon * icon;
  _sqrGadgetExposure = exposure * exposure;
}

// ---- GadgetMark.

void GadgetMark::OnEnable() {
  Arvelin::SpriteBillboard::OnEnable();
  // With no world camera registered, the mark sets none here and leaves the billboard as its base
  // class enabled it.
  if (!CameraManager::IsCamera(CameraManager::kWorldMain)) return;
  if (BaseCamera* cam = CameraManager::GetCamera<BaseCamera>(CameraManager::kWorldMain)) SetCamera(cam->Camera());
}

engine::Text* GadgetMark::Label() {
  if (_text) return _text.Get();
  // The template's label, else one made on first use as the picture is.
  engine::Text* label = gameObject()->GetComponentInChildren<engine::Text>(true);
  // The found or added label is cached, so a second component is not added on later calls.
  _text = label ? label : gameObject()->AddComponent<engine::Text>();
  return _text.Get();
}

// An empty record is stored as well: that is what makes a later Show hide the plate instead of
// showing leftover text.
void GadgetMark::Init(const Record& record) {
  _table = record;
  if (!record) return;
  if (engine::Text* label = Label()) label->SetText(TableManager::GetLocalizeString(record->GADGET_NAME_STRKEY.str()));
  engine::SpriteRenderer* renderer = SpriteRenderer();
  if (!renderer) return;
  // The UI's gadget marks are its event-quest marks by gather kind.
  engine::Sprite* sprite = nullptr;
  if (PawnServices::Windows().TryGetQuestMark(eQuestType::EVENT, static_cast<int32_t>(record->GADGET_GATHER_TYPE),
                                              sprite) &&
      sprite) {
    SetSprite(sprite);
    renderer->SetEnabled(true);
  } else {
    // A pooled model may still carry a picture from earlier use, so without a sprite the renderer
    // is switched off rather than left alone.
    renderer->SetEnabled(false);
  }
}

void GadgetMark::Show() {
  if (_table)
    Arvelin::SpriteBillboard::Show();
  else
    Hide();
}

// ---- GadgetPawn.

GadgetPawn::GadgetPawn() : _stateView(std::make_unique<GadgetStateView>(this)) {}
// Defined here because _stateView owns a type the header only declares; deleting it needs the full
// definition.
GadgetPawn::~GadgetPawn() = default;

int64_t GadgetPawn::GetTableIndex() const { return _table ? _table->GADGET_INDEX : 0; }

eGadgetType GadgetPawn::GadgetType() const { return _table ? _table->GADGET_TYPE : eGadgetType::NONE; }

// A gadget without a record also reads as QUEST_ON, which is why SetQuest tests _table separately.
eTalkListType GadgetPawn::TalkListType() const { return _table ? _table->TALK_LIST_TYPE : eTalkListType::QUEST_ON; }

bool GadgetPawn::IsDoingQuest() const {
  // The list is a snapshot taken by UpdateHaveQuests, while the check quest's state is read live
  // on each call.
  return !_questDoing.empty() || (_checkQuest && _checkQuest->State() == cQuestData::E_QUEST_STATE::QUEST_DOING);
}

void GadgetPawn::Init(engine::AnyArgs args_) {
  Record record;
  // The record is copied out before the arguments are moved into the base Init; afterwards they
  // can no longer be relied on.
  if (args_ && !args_->empty()) (*args_)[0].TryGet(record);
  BasePawn::Init(std::move(args_));
  InitGadget(record);
}

// The record goes in before the two calls below, as both read it. On a repeated call a running
// check is kept and simply sees the new record.
void GadgetPawn::InitGadget(const Record& record) {
  SetCurStateValue(ePawnState::STATE_IDLE);
  _table = record;
  SetObservable();
  SetQuest();
}

void GadgetPawn::OnEnable() {
  BasePawn::OnEnable();
  // Restarts the check that OnDisable stopped. Before the first Init there is no record, so this
  // subscribes nothing.
  SetObservable();
}

void GadgetPawn::OnDisable() {
  BasePawn::OnDisable();
  _showDistanceSubscriber.Dispose();
  // The handle is emptied as well as disposed, because SetObservable takes a filled handle for a
  // running check.
  _showDistanceSubscriber = {};
  _stateSubscriber.Dispose();
  _stateSubscriber = {};
}

void GadgetPawn::OnDestroy() {
  _showDistanceSubscriber.Dispose();
  _stateSubscriber.Dispose();
  BasePawn::OnDestroy();
}

void GadgetPawn::SetObservable() {
  // Keeps one check per gadget, since both OnEnable and InitGadget come through here.
  if (_showDistanceSubscriber) return;
  ReadClassValues();
  if (!_table) return;
  HideMark();
  engine::Ref<GadgetPawn> self(this);
  // The callback holds a reference and tests it, so a tick after the pawn's end does nothing.
  _showDistanceSubscriber = rx::AddTo(rx::Interval(kVisibilityCheckSeconds).Subscribe([self](const int64_t&) {
                                        if (GadgetPawn* p = self.Get()) p->CheckVisibility();
                                      }),
                                      gameObject());
}

// Any state but DEAD cancels a pending revival. DEAD itself lasts kDeadSeconds and then falls back
// to IDLE.
void GadgetPawn::SetState(ePawnState state) {
  if (state != ePawnState::STATE_DEAD) {
    SetCurStateValue(state);
    _stateSubscriber.Dispose();
    _stateSubscriber = {};
    return;
  }
  // A pawn that has no state yet cannot die, so no timer starts for it.
  if (CurState() == ePawnState::NONE) return;
  SetCurStateValue(ePawnState::STATE_DEAD);
  // A second death restarts the wait: dead at 0 s and again at 3 s means idle at 8 s.
  _stateSubscriber.Dispose();
  engine::Ref<GadgetPawn> self(this);
  _stateSubscriber = rx::AddTo(rx::Timer(kDeadSeconds).Subscribe([self](const int64_t&) {
                                 GadgetPawn* p = self.Get();
                                 if (!p) return;
                                 // InitGadget writes the state value without touching this timer,
                                 // so the state is tested again before it is changed.
                                 if (p->CurState() == ePawnState::STATE_DEAD) p->SetCurStateValue(ePawnState::STATE_IDLE);
                                 p->_stateSubscriber = {};
                               }),
                               gameObject());
}

void GadgetPawn::SetQuest() {
  const eTalkListType talk = TalkListType();
  if (_table && (talk == eTalkListType::QUEST_ON || talk == eTalkListType::QUEST_ON_OFF))
    UpdateHaveQuests();
  else
    _questDoing.clear();
  // Dropped first, so a record without a check quest does not keep the previous one.
  _checkQuest.reset();
  DataManager* dm = DataManager::inst();
  const int64_t check = _table ? _table->CHECK_QUEST_INDEX() : 0;
  if (check > 0 && dm) dm->QuestDatas().TryGetQuestData(check, _checkQuest);
}

void GadgetPawn::UpdateHaveQuests() {
  _questDoing.clear();
  DataManager* dm = DataManager::inst();
  if (!dm || !_table) return;
  // The state's own order of its playing list.
  for (const auto& entry : dm->QuestDatas().CurPlayingQuestList()) {
    const auto& quest = entry.value;
    // Keeps quests that are in progress and whose gathering goal accepts this gadget's record.
    if (quest && quest->State() == cQuestData::E_QUEST_STATE::QUEST_DOING && quest->IsGhatherGadget(*_table))
      _questDoing.push_back(quest);
  }
}

void GadgetPawn::RentModel(std::function<void(engine::GameObject*)> done) {
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  if (!zone) {
    // The callback runs even when there is no zone, so the requester still gets its answer, a null
    // model.
    done(nullptr);
    return;
  }
  zone->RentGadgetPawnModel(GetTableIndex(), std::move(done), CachedTransform());
}

void GadgetPawn::ReturnHeldModel() {
  engine::GameObject* model = _pawnModel.Get();
  _pawnModel.Reset();
  ReturnModelToPool(model);
}

void GadgetPawn::ReturnModelToPool(engine::GameObject* model) {
  if (!model) return;
  if (IPawnZoneWorld* zone = PawnServices::CurZoneWorld())
    zone->ReturnGadgetPawnModel(GetTableIndex(), model);
  else
    model->SetActive(false);
}

void GadgetPawn::ShowModel() {
  // The check calls this on every tick in view, and the flag turns repeats into no-ops. It stays
  // set even if the rent yields null, so the next attempt follows a HideModel.
  if (_isShowModel) return;
  _isShowModel = true;
  const bool resurrect = GadgetType() == eGadgetType::RESURRECT;
  if (resurrect) MyDebug::Log("Gadget : ShowModel : RESURRECT");
  ReturnHeldModel();
  // Showing, hiding and showing again takes the counter from 0 to 1, 2 and 3; a model that arrives
  // for rent 1 then no longer matches.
  const uint32_t rent = ++_modelRent;
  engine::Ref<GadgetPawn> self(this);
  RentModel([self, rent, resurrect](engine::GameObject* model) {
    GadgetPawn* p = self.Get();
    if (!p) {
      // The table index needed for the pool went with the pawn, so the model is only switched off.
      if (model) model->SetActive(false);
      return;
    }
    if (rent != p->_modelRent) {
      // A newer rent is on its way: this one goes straight back.
      p->ReturnModelToPool(model);
      return;
    }
    if (resurrect) {
      if (!model)
        MyDebug::LogError("Gadget : RentModel : Not find gadgetResourceTable : RESURRECT");
      else
        MyDebug::Log("Gadget : RentModel : RESURRECT");
    }
    // The model must be stored before UpdateModel, which acts on _pawnModel.
    p->SetPawnModel(model);
    p->UpdateModel();
  });
}

void GadgetPawn::HideModel() {
  _isShowModel = false;
  // Raising the counter here makes a rent still under way outdated, so its model does not appear
  // after the hide.
  ++_modelRent;
  ReturnHeldModel();
}

void GadgetPawn::UpdateModel() {
  if (engine::GameObject* model = _pawnModel.Get()) model->SetActive(_isShowModel);
}

void GadgetPawn::SetPawnModel(engine::GameObject* model) {
  _pawnModel = model;
  if (!model) return;
  if (!_initedSize) {
    if (auto* own = model->GetComponent<engine::Renderer>()) {
      // Half the width plus a margin of 1: a renderer 3 units wide gives 2.5. The frustum check
      // uses this size.
      _size = HalfExtentX(*own) + 1.0f;
    } else {
      _initedSize = true;
      std::vector<engine::Renderer*> renderers;
      model->GetComponentsInChildren(renderers, true);
      if (!renderers.empty()) {
        // Starts from a real renderer's box so the union does not take in the origin. Boxes
        // spanning 0 to 2 and 1 to 5 on x join to 0 to 5, giving 2.5 + 1 = 3.5.
        engine::Bounds all = renderers.front()->bounds();
        for (engine::Renderer* r : renderers)
          if (r) all.Encapsulate(r->bounds());
        _size = std::fabs(all.extents.x) + 1.0f;
      }
    }
  }
  _gadgetMark = model->GetComponentInChildren<GadgetMark>(true);
  if (GadgetMark* mark = _gadgetMark.Get()) {
    mark->Init(_table);
    // Applies a show or hide that was asked for before this model arrived.
    UpdateMark();
  }
}

void GadgetPawn::ShowMark() {
  _isShowMark = true;
  UpdateMark();
}

void GadgetPawn::HideMark() {
  _isShowMark = false;
  UpdateMark();
}

void GadgetPawn::UpdateMark() {
  GadgetMark* mark = _gadgetMark.Get();
  // The wish is already stored, so a missing mark loses nothing.
  if (!mark) return;
  if (_isShowMark)
    mark->Show();
  else
    mark->Hide();
}

void GadgetPawn::CheckVisibility() {
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  PlayerPawn* leader = Leader(zone);
  const engine::Vector3 at = CachedTransform()->position();
  const bool inView = zone && zone->IsObjectInsideFrustum(at, _size);
  float d2 = 0.0f;
  // Stays 0 without a leader, which would read as very near; the cases below therefore use the
  // distance rule only when a leader exists.
  if (leader) d2 = (leader->CachedTransform()->position() - at).sqrMagnitude();
  // The nearer limit is tested first. With limits of 10 and 20, stored as 100 and 400, a leader 8
  // away (64) gets model and mark, 15 away (225) the model alone, 25 away (625) neither.
  auto distanceRule = [&] {
    if (!inView) {
      HideModel();
      HideMark();
    } else if (d2 < _sqrDistance) {
      ShowModel();
      ShowMark();
    } else if (d2 < _sqrGadgetExposure) {
      ShowModel();
      HideMark();
    } else {
      HideModel();
      HideMark();
    }
  };
  switch (static_cast<int32_t>(TalkListType())) {
    case 0:  // QUEST_ON
      if (!inView) {
        HideModel();
        return;
      }
      ShowModel();
      // The mark lives inside the model, so there is none until a rented model has arrived.
      if (!_gadgetMark) return;
      if (!IsDoingQuest()) {
        HideMark();
      } else if (leader) {
        _showDistanceInfo.CurPos = at;
        _showDistanceInfo.TargetPos = leader->CachedTransform()->position();
        _showDistanceInfo.SqrDistance = _sqrDistance;
        if (IsShowDistance(_showDistanceInfo))
          ShowMark();
        else
          HideMark();
      }
      return;
    case 3:  // QUEST_ON_OFF
      // Here the quest decides about the model too, not just the mark. With a quest but no leader,
      // everything stays as it was.
      if (!IsDoingQuest()) {
        HideModel();
        HideMark();
      } else if (leader) {
        distanceRule();
      }
      return;
    case 4:
      if (leader) {
        distanceRule();
      } else {
        HideModel();
        HideMark();
      }
      return;
    default:
      // Distance and quests play no part here, and the mark is left untouched.
      if (inView)
        ShowModel();
      else
        HideModel();
      return;
  }
}

// ---- GatherGadgetPawn.

void GatherGadgetPawn::Init(engine::AnyArgs args_) {
  GadgetPawn::Init(std::move(args_));
  // Replaces the subscription of an earlier Init, otherwise each state change would be handled
  // twice.
  _ownStateSubscriber.Dispose();
  engine::Ref<GatherGadgetPawn> self(this);
  _ownStateSubscriber = rx::AddTo(CurStateAsObservable().Subscribe([self](const ePawnState& state) {
                                    if (GatherGadgetPawn* p = self.Get()) p->OnStateValue(state);
                                  }),
                                  gameObject());
}

void GatherGadgetPawn::OnStateValue(ePawnState state) {
  engine::GameObject* model = _pawnModel.Get();
  // While the gadget is hidden there is no model, so a state change then plays neither animation
  // nor effect.
  if (!model) return;
  // Looked up on each change, because hiding and showing can bring a different model.
  _animator = model->GetComponent<engine::Animator>();
  engine::Animator* animator = _animator.Get();
  _animator.Reset();
  if (!animator) return;
  // The first direct child with a particle system becomes the effect to be replaced; later changes
  // continue from the one stored.
  if (!_effect) {
    engine::Transform* tm = model->transform();
    for (int i = 0; i < tm->childCount(); ++i) {
      engine::Transform* child = tm->GetChild(i);
      if (child && child->gameObject()->GetComponent<engine::ParticleSystem>()) {
        _effect = child->gameObject();
        break;
      }
    }
  }
  // States other than DEAD and GATHER use the standing pair. The trigger and the effect suffix
  // differ for gathering: "Gather" goes with "open".
  const char* trigger = "Stand";
  const char* suffix = "stand";
  if (state == ePawnState::STATE_DEAD) {
    trigger = "Die";
    suffix = "die";
  } else if (state == ePawnState::STATE_GATHER) {
    trigger = "Gather";
    suffix = "open";
  }
  animator->SetTrigger(trigger);

  std::string assetName;
  if (_table) {
    if (auto asset = detail::Row(TableManager::assetTable(), tbl::cAssetTable_Key(_table->GADGET_NAME_STRKEY.str())))
      assetName = asset->ASSET_NAME.str();
  }
  IPawnZoneWorld* zone = PawnServices::CurZoneWorld();
  if (!zone) return;
  // Numbers the effect requests, so when two states follow quickly only the later one's effect can
  // be kept.
  const uint32_t rent = ++_effectRent;
  engine::Ref<GatherGadgetPawn> self(this);
  zone->RentObjectFx("FX_" + assetName + "_" + suffix, model->transform(), [self, rent](engine::GameObject* fx) {
    if (!fx) return;
    GatherGadgetPawn* p = self.Get();
    IPawnZoneWorld* z = PawnServices::CurZoneWorld();
    // Kept only in place of the model's current effect; any other arrival
    // (no effect to replace, a newer state, a gadget gone) goes back.
    if (!p || rent != p->_effectRent || !p->_effect) {
      if (z) z->ReturnObjectFx(fx);
      return;
    }
    // The old effect goes back before the handle is overwritten, as the handle is what still leads
    // to it.
    if (z) z->ReturnObjectFx(p->_effect.Get());
    p->_effect = fx;
    fx->transform()->SetLocalScale(engine::Vector3::one());
    fx->SetActive(true);
    if (auto* ps = fx->GetComponent<engine::ParticleSystem>()) ps->Play();
  });
}

}  // namespace VORN
