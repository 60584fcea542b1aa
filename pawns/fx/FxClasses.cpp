/*
 * Describes each effect kind to the component registry as a name, a function that adds the
 * component and a list of setters that write template values into its members. FxKind builds one
 * description, taking the common fields from FxContentFields::Entry and the rest from a callback.
 * Types gathers the descriptions in a fixed order, and both FxKindNames and RegisterFxClasses draw
 * on that one list, so a new kind is added there. Dependant lists arrive as text and pass through
 * ParseFxDependances when their setter runs.
 */
#include "pawns/fx/FxClasses.h"

#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/content/DescribedComponent.h"
#include "pawns/fx/FxEntry_Attack.h"
#include "pawns/fx/FxEntry_Beam.h"
#include "pawns/fx/FxEntry_Buff.h"
#include "pawns/fx/FxEntry_Obtain.h"
#include "pawns/fx/FxEntry_Projectile.h"
#include "runtime/Utf8.h"

namespace VORN {

namespace {

// Strips spaces but not tabs or line breaks. Text made up of spaces alone comes back empty, which
// the callers treat as a missing part.
std::string_view FxTextTrim(std::string_view v) {
  const size_t from = v.find_first_not_of(' ');
  return from == std::string_view::npos ? std::string_view() : v.substr(from, v.find_last_not_of(' ') - from + 1);
}

// Keeps empty parts, so "a,,b" gives three and empty text gives one; the count check in
// ParseFxDependances relies on this. The parts are views into the given text and must not outlive
// it.
std::vector<std::string_view> FxTextSplit(std::string_view all, char by) {
  std::vector<std::string_view> parts;
  for (size_t from = 0;;) {
    const size_t at = all.find(by, from);
    parts.push_back(FxTextTrim(all.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from)));
    if (at == std::string_view::npos) return parts;
    from = at + 1;
  }
}

// Names are matched exactly, case included. The array size is part of the type, so raise it when
// adding a row; the order of rows has no effect on the search.
constexpr std::array<std::pair<std::string_view, eFxDependanceType>, 13> kDependanceTypes{{
    {"NONE", eFxDependanceType::NONE},
    {"PROJECTILE", eFxDependanceType::PROJECTILE},
    {"TOGETHER", eFxDependanceType::TOGETHER},
    {"TOGETHER_BINDING_INDEX_0", eFxDependanceType::TOGETHER_BINDING_INDEX_0},
    {"TOGETHER_BINDING_INDEX_1", eFxDependanceType::TOGETHER_BINDING_INDEX_1},
    {"PROJECTILE_BINDING_INDEX_0", eFxDependanceType::PROJECTILE_BINDING_INDEX_0},
    {"PROJECTILE_BINDING_INDEX_1", eFxDependanceType::PROJECTILE_BINDING_INDEX_1},
    {"TIMING_HIT_TARGET", eFxDependanceType::TIMING_HIT_TARGET},
    {"TIMING_ANIM_EVENT", eFxDependanceType::TIMING_ANIM_EVENT},
    {"TOGETHER_BINDING_INDEX_2", eFxDependanceType::TOGETHER_BINDING_INDEX_2},
    {"TOGETHER_BINDING_INDEX_3", eFxDependanceType::TOGETHER_BINDING_INDEX_3},
    {"PROJECTILE_BINDING_INDEX_2", eFxDependanceType::PROJECTILE_BINDING_INDEX_2},
    {"PROJECTILE_BINDING_INDEX_3", eFxDependanceType::PROJECTILE_BINDING_INDEX_3},
}};

// Accepts four spellings and nothing else, so "True" or "yes" fails. On failure out keeps its
// value.
bool ParseFxBool(std::string_view v, bool& out) {
  if (v == "true" || v == "1") return out = true, true;
  if (v == "false" || v == "0") return out = false, true;
  return false;
}

bool ParseFxDelay(std::string_view v, float& out) {
  const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
  // The number has to use up the whole text, so "0.5s" fails, as does an empty field. from_chars
  // also reads "inf" and "nan", which the last test turns away.
  return ec == std::errc() && end == v.data() + v.size() && std::isfinite(out);
}

}  // namespace

// For example, "TOGETHER,Spark,0.2,false,1;" yields one dependant with a delay of 0.2, a start
// position that isn't fixed and interaction on. One bad entry throws and discards the whole list,
// including entries already parsed.
std::vector<sFxDependanceData> ParseFxDependances(std::string_view text) {
  std::vector<sFxDependanceData> all;
  for (std::string_view entry : FxTextSplit(text, ';')) {
    // Lets a trailing or doubled ';' pass without counting as a malformed entry.
    if (entry.empty()) continue;
    const std::vector<std::string_view> f = FxTextSplit(entry, ',');
    sFxDependanceData d;
    bool known = false;
    if (f.size() == 5)
      for (const auto& [name, type] : kDependanceTypes)
        if (f[0] == name) {
          d._dependanceType = type;
          known = true;
        }
    // known can be true only when there are five parts, so testing it first keeps the f[1] to f[4]
    // reads in bounds. A negative delay is refused here because ParseFxDelay accepts it.
    if (!known || f[1].empty() || !ParseFxDelay(f[2], d._createDelay) || d._createDelay < 0.0f ||
        !ParseFxBool(f[3], d._isFixStartPos) || !ParseFxBool(f[4], d._isInteraction)) {
      throw std::invalid_argument("dependant " + runtime::QuotedText(entry) +
                                  " is not \"TYPE,FxName,createDelay,isFixStartPos,isInteraction\"");
    }
    // Copied into a string, since the view points into the caller's text.
    d._fxName = std::string(f[1]);
    all.push_back(std::move(d));
  }
  return all;
}

// Friend of every kind: the template fields are their protected members.
struct FxContentFields {
  // T is the registered kind and B the class that declares the member; both A and B are deduced
  // from the member pointer, so inherited fields need no extra work.
  template <class T, class A, class B>
  static void Add(engine::ComponentType& type, const char* name, A B::*member) {
    // Stops a build that pairs a kind with a field from an unrelated class, which the unchecked
    // cast in the setter could not detect.
    static_assert(std::is_base_of_v<B, T>);
    engine::ComponentField f;
    f.name = name;
    f.type = engine::content_detail::FieldTypeOf<A>();
    engine::content_detail::SetRange<A>(f);
    f.set = [member](engine::Component& c, const engine::FieldValue& v) {
      // The cast trusts that the component is a T, so a setter may be used only on what its own
      // type's add function creates, or on a class derived from it.
      static_cast<T&>(c).*member = engine::content_detail::FromValue<A>(v);
    };
    type.fields.push_back(std::move(f));
  }
  // A field parsed by `set` from its text.
  template <class T>
  static void AddText(engine::ComponentType& type, const char* name, void (*set)(T&, const std::string&)) {
    // The field is declared as a string whatever the member's real type is; turning the text into
    // a value is left to set, and an exception from set reaches whoever applies the field.
    engine::ComponentField f;
    f.name = name;
    f.type = engine::FieldType::String;
    f.set = [set](engine::Component& c, const engine::FieldValue& v) { set(static_cast<T&>(c), std::get<std::string>(v)); };
    type.fields.push_back(std::move(f));
  }

  // What every kind's template sets.
  template <class T>
  static void Entry(engine::ComponentType& t) {
    // What is stored is a path. FxEntry::Initialized later looks up the node and its particle
    // system, when the object's children can be searched.
    Add<T>(t, "_fx", &FxEntry::_fxPath);
    Add<T>(t, "_fxType", &FxEntry::_fxType);
    Add<T>(t, "_isOnlyBarrack", &FxEntry::_isOnlyBarrack);
    Add<T>(t, "_isFixScale", &FxEntry::_isFixScale);
    Add<T>(t, "_soundName", &FxEntry::_soundName);
    Add<T>(t, "_isSoundLoop", &FxEntry::_isSoundLoop);
    // These four are multipliers: FxEntry::QualityOf picks one by the graphics option and
    // SetEffectQuality applies it to particle counts and rates.
    Add<T>(t, "_lowQuality", &FxEntry::_lowQuality);
    Add<T>(t, "_normalQuality", &FxEntry::_normalQuality);
    Add<T>(t, "_highQuality", &FxEntry::_highQuality);
    Add<T>(t, "_bestQuality", &FxEntry::_bestQuality);
  }
  template <class T>
  static void Dependances(engine::ComponentType& t) {
    // The assignment happens after parsing succeeds, so a malformed text throws and leaves the
    // former list in place.
    AddText<T>(t, "_dependanceDatas", [](T& fx, const std::string& text) { fx._dependanceDatas = ParseFxDependances(text); });
  }
  template <class T>
  static void AttackBasic(engine::ComponentType& t) {
    // Naming the base class in the member pointers lets the same helper serve every kind derived
    // from it, with T fixing the cast.
    Add<T>(t, "_isNotFxTracking", &FxEntry_Attack_Basic::_isNotFxTracking);
    Add<T>(t, "_casterFollowRotation", &FxEntry_Attack_Basic::_casterFollowRotation);
    Add<T>(t, "_isHitObserve", &FxEntry_Attack_Basic::_isHitObserve);
    Add<T>(t, "_isAnimationEndObserve", &FxEntry_Attack_Basic::_isAnimationEndObserve);
    Add<T>(t, "_fxStartDelay", &FxEntry_Attack_Basic::_fxStartDelay);
  }
  template <class T>
  static void Projectile(engine::ComponentType& t) {
    Add<T>(t, "_speed", &FxEntry_Projectile::_speed);
    Add<T>(t, "_isCreateOne", &FxEntry_Projectile::_isCreateOne);
    Add<T>(t, "_hitCount", &FxEntry_Projectile::_hitCount);
    Add<T>(t, "_isOnlyTargetHit", &FxEntry_Projectile::_isOnlyTargetHit);
    Add<T>(t, "_togetherFxName", &FxEntry_Projectile::_togetherFxName);
  }
  template <class T>
  static void Buff(engine::ComponentType& t) {
    Add<T>(t, "_fxStartDelay", &FxEntry_Buff::_fxStartDelay);
    Add<T>(t, "_fxPlayTime", &FxEntry_Buff::_fxPlayTime);
    Add<T>(t, "_isLoopFx", &FxEntry_Buff::_isLoopFx);
    Add<T>(t, "_isFollowFx", &FxEntry_Buff::_isFollowFx);
    Add<T>(t, "_isFollowRot", &FxEntry_Buff::_isFollowRot);
  }
  template <class T>
  static void Hit(engine::ComponentType& t) {
    Add<T>(t, "_fxPlayTime", &FxEntry_Hit::_fxPlayTime);
    Add<T>(t, "_isTargetTracking", &FxEntry_Hit::_isTargetTracking);
  }
  template <class T>
  static void Link(engine::ComponentType& t) {
    Add<T>(t, "_defaultZScale", &FxEntry_Link::_defaultZScale);
    Add<T>(t, "_adjustYValue", &FxEntry_Link::_adjustYValue);
  }
  template <class T>
  static void Flight(engine::ComponentType& t) {
    // Four arguments select the overload below, which reaches through the kind's _flight record,
    // so templates name the flight values as if they were plain fields of the component.
    Add<T>(t, "_minDistance", &T::_flight, &sObtainFlight::_minDistance);
    Add<T>(t, "_maxDistance", &T::_flight, &sObtainFlight::_maxDistance);
    Add<T>(t, "_minHeight", &T::_flight, &sObtainFlight::_minHeight);
    Add<T>(t, "_maxHeight", &T::_flight, &sObtainFlight::_maxHeight);
    Add<T>(t, "_spreadingSpeed", &T::_flight, &sObtainFlight::_spreadingSpeed);
    Add<T>(t, "_startSpeed", &T::_flight, &sObtainFlight::_startSpeed);
    Add<T>(t, "_acceleration", &T::_flight, &sObtainFlight::_acceleration);
  }
  // A member of a record member.
  template <class T, class R, class B>
  static void Add(engine::ComponentType& type, const char* name, R B::*record, float R::*member) {
    engine::ComponentField f;
    f.name = name;
    f.type = engine::FieldType::Float;
    f.set = [record, member](engine::Component& c, const engine::FieldValue& v) {
      // The operators group from the left: first the record is picked from the component, then the
      // float from the record.
      static_cast<T&>(c).*record.*member = std::get<float>(v);
    };
    type.fields.push_back(std::move(f));
  }

  // A member of this struct so that the lambdas in its body share the friend access that the
  // protected fields require.
  static std::vector<engine::ComponentType> Types();
};

namespace {

// A kind with no fields of its own passes no callback and still gets the common ones.
template <class T>
engine::ComponentType FxKind(void (*fields)(engine::ComponentType&) = nullptr) {
  engine::ComponentType type;
  type.name = T::StaticType().name;
  type.add = [](engine::GameObject& go) -> engine::Component* { return go.AddComponent<T>(); };
  // Settled at compile time: for a type outside FxEntry, calling Entry would trip the
  // static_assert in Add, so the branch must not be compiled at all.
  if constexpr (std::is_base_of_v<FxEntry, T>) FxContentFields::Entry<T>(type);
  // Runs after Entry, so a kind's own fields follow the common ones in the list.
  if (fields) fields(type);
  return type;
}

}  // namespace

std::vector<engine::ComponentType> FxContentFields::Types() {
  using C = engine::ComponentType;
  std::vector<C> all;
  // Attacks.
  all.push_back(FxKind<FxEntry_Attack>([](C& t) {
    Add<FxEntry_Attack>(t, "_fxStartDelay", &FxEntry_Attack::_fxStartDelay);
    Add<FxEntry_Attack>(t, "_Is3DSound", &FxEntry_Attack::_Is3DSound);
  }));
  all.push_back(FxKind<FxEntry_Attack_Basic>(&AttackBasic<FxEntry_Attack_Basic>));
  // Kinds that share a base's fields and add more call the base helper first and then append; a
  // helper left out here means its fields can't be set from a template.
  all.push_back(FxKind<FxEntry_Attack_Dependance>([](C& t) {
    AttackBasic<FxEntry_Attack_Dependance>(t);
    Dependances<FxEntry_Attack_Dependance>(t);
  }));
  all.push_back(FxKind<FxEntry_Barrack_Dependance>(&AttackBasic<FxEntry_Barrack_Dependance>));
  all.push_back(FxKind<FxEntry_Attack_Penetrating>(
      [](C& t) { Add<FxEntry_Attack_Penetrating>(t, "_speed", &FxEntry_Attack_Penetrating::_speed); }));
  all.push_back(FxKind<FxEntry_Attack_Throw>([](C& t) {
    Add<FxEntry_Attack_Throw>(t, "_throwDelayTime", &FxEntry_Attack_Throw::_throwDelayTime);
    Add<FxEntry_Attack_Throw>(t, "_throwSec", &FxEntry_Attack_Throw::_throwSec);
  }));
  all.push_back(FxKind<FxEntry_Attack_Install>());
  all.push_back(FxKind<FxEntry_Continue>([](C& t) {
    Add<FxEntry_Continue>(t, "_playTime", &FxEntry_Continue::_playTime);
    Add<FxEntry_Continue>(t, "_continueFxName", &FxEntry_Continue::_continueFxName);
  }));
  // Projectiles.
  all.push_back(FxKind<FxEntry_Projectile>(&Projectile<FxEntry_Projectile>));
  all.push_back(FxKind<FxEntry_Projectile_TogetherHit>(&Projectile<FxEntry_Projectile_TogetherHit>));
  all.push_back(FxKind<FxEntry_Projectile_Parabola>([](C& t) {
    Projectile<FxEntry_Projectile_Parabola>(t);
    Add<FxEntry_Projectile_Parabola>(t, "_heightAdjust", &FxEntry_Projectile_Parabola::_heightAdjust);
  }));
  // K shortens the member pointers. It names the kind itself, and Add still deduces the declaring
  // class if a field turns out to be inherited.
  all.push_back(FxKind<FxEntry_Projectile_ParabolaReverse>([](C& t) {
    using K = FxEntry_Projectile_ParabolaReverse;
    Projectile<K>(t);
    Add<K>(t, "_heightAdjust", &K::_heightAdjust);
    Add<K>(t, "_projectileAmount", &K::_projectileAmount);
  }));
  all.push_back(FxKind<FxEntry_Projectile_Meteo>([](C& t) {
    Projectile<FxEntry_Projectile_Meteo>(t);
    Add<FxEntry_Projectile_Meteo>(t, "_delay", &FxEntry_Projectile_Meteo::_delay);
  }));
  // Takes just these two fields besides the common ones; the speed and hit fields of the
  // Projectile helper are not offered, unlike for FxEntry_LinkCasting.
  all.push_back(FxKind<FxEntry_LinkProjectile>([](C& t) {
    Add<FxEntry_LinkProjectile>(t, "_NextFxName", &FxEntry_LinkProjectile::_NextFxName);
    Add<FxEntry_LinkProjectile>(t, "_ProjectileTime", &FxEntry_LinkProjectile::_ProjectileTime);
  }));
  all.push_back(FxKind<FxEntry_LinkCasting>([](C& t) {
    Projectile<FxEntry_LinkCasting>(t);
    Add<FxEntry_LinkCasting>(t, "_NextFxName", &FxEntry_LinkCasting::_NextFxName);
    Add<FxEntry_LinkCasting>(t, "_LinkEffectCreateTime", &FxEntry_LinkCasting::_LinkEffectCreateTime);
    Add<FxEntry_LinkCasting>(t, "_EffectPlayTime", &FxEntry_LinkCasting::_EffectPlayTime);
  }));
  // Beams.
  all.push_back(FxKind<FxEntry_Attack_Stretch>([](C& t) {
    using K = FxEntry_Attack_Stretch;
    // The template key and the member differ: the key names the node, while the member keeps its
    // path as text. "_line" and "_fxTrsfs" follow the same pattern, so renaming a member must not
    // change its key.
    Add<K>(t, "_stretchTarget", &K::_stretchTargetPath);
    Add<K>(t, "_offset", &K::_offset);
    Add<K>(t, "_defaultZScale", &K::_defaultZScale);
    Add<K>(t, "_isRepeat", &K::_isRepeat);
  }));
  all.push_back(FxKind<FxEntry_Attack_Chain>([](C& t) {
    using K = FxEntry_Attack_Chain;
    Add<K>(t, "_playTime", &K::_playTime);
    Add<K>(t, "_dependanceChainFxName", &K::_dependanceChainFxName);
    Add<K>(t, "_defaultZScale", &K::_defaultZScale);
  }));
  all.push_back(FxKind<FxEntry_Attack_Connect>([](C& t) {
    using K = FxEntry_Attack_Connect;
    Add<K>(t, "_playTime", &K::_playTime);
    Add<K>(t, "_dependanceConnectFxName", &K::_dependanceConnectFxName);
    Add<K>(t, "_togetherHitFxName", &K::_togetherHitFxName);
    Add<K>(t, "_defaultZScale", &K::_defaultZScale);
    Add<K>(t, "_adjustYValue", &K::_adjustYValue);
  }));
  all.push_back(FxKind<FxEntry_Link>(&Link<FxEntry_Link>));
  all.push_back(FxKind<FxEntry_Link_Line>([](C& t) {
    Link<FxEntry_Link_Line>(t);
    Add<FxEntry_Link_Line>(t, "_line", &FxEntry_Link_Line::_linePath);
  }));
  // The key has no leading underscore here, and templates must spell it that way.
  all.push_back(FxKind<VFXLine>([](C& t) { Add<VFXLine>(t, "targetObjects", &VFXLine::targetObjectPaths); }));
  // Buffs, hits and attached effects.
  all.push_back(FxKind<FxEntry_Buff>(&Buff<FxEntry_Buff>));
  all.push_back(FxKind<FxEntry_Buff_Dependance>([](C& t) {
    Buff<FxEntry_Buff_Dependance>(t);
    Dependances<FxEntry_Buff_Dependance>(t);
  }));
  all.push_back(FxKind<FxEntry_Hit>(&Hit<FxEntry_Hit>));
  all.push_back(FxKind<FxEntry_Hit_Dependance>([](C& t) {
    Hit<FxEntry_Hit_Dependance>(t);
    Dependances<FxEntry_Hit_Dependance>(t);
  }));
  all.push_back(FxKind<FxEntry_Effect>([](C& t) {
    Add<FxEntry_Effect>(t, "_isFxTracking", &FxEntry_Effect::_isFxTracking);
    Add<FxEntry_Effect>(t, "_fxPlayTime", &FxEntry_Effect::_fxPlayTime);
  }));
  all.push_back(FxKind<FxEntry_Effect_Event>([](C& t) {
    Add<FxEntry_Effect_Event>(t, "_EventTime", &FxEntry_Effect_Event::_EventTime);
    Add<FxEntry_Effect_Event>(t, "_fxPlayTime", &FxEntry_Effect_Event::_fxPlayTime);
  }));
  all.push_back(FxKind<FxEntry_Picking>());
  // Loot trails.
  all.push_back(FxKind<FxEntry_Obtain>(&Flight<FxEntry_Obtain>));
  // Shares the flight values with FxEntry_Obtain through the &T::_flight pointer and adds a list
  // of node paths kept as one text.
  all.push_back(FxKind<FxEntry_Obtain_New>([](C& t) {
    Flight<FxEntry_Obtain_New>(t);
    Add<FxEntry_Obtain_New>(t, "_fxTrsfs", &FxEntry_Obtain_New::_fxTrsfsPaths);
  }));
  return all;
}

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. The descriptions are made just to read their names, then dropped.
const std::vector<std::string>& FxKindNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const engine::ComponentType& t : FxContentFields::Types()) all.push_back(t.name);
    return all;
  }();
  return names;
}

// A name already in the registry wins, whoever put it there. Each description is moved out of the
// temporary list, which the loop keeps alive until it ends.
void RegisterFxClasses() {
  for (engine::ComponentType& type : FxContentFields::Types())
    if (!engine::ComponentRegistry::Find(type.name)) engine::ComponentRegistry::Register(std::move(type));
}

}  // namespace VORN
