/*
 * Defines the shared constants: animator parameter hashes, time spans, layer numbers, coroutine
 * waits and the publisher and store links. They are static members, initialised in the order
 * written here, while their order against the statics of other files is not fixed; a static
 * initialiser elsewhere must not read them. The links are put together from the deployment values
 * at the top, and a link whose domain or store id is empty comes out empty as a whole.
 */
#include "shell/Consts.h"

#include "engine/Animator.h"
#include "engine/Layers.h"

namespace VORN {

namespace {

// The publisher and store values of this deployment.
constexpr const char* kPublisherDomain = "";
// Feeds both the terms-of-service query and GAME_KEY, so the two can't drift apart.
constexpr int32_t kGameKey = 0;
constexpr const char* kStoreId = "";

std::string StoreUrl() {
  const std::string id = kStoreId;
  // With an empty id the whole result is empty, so a store link without an id is never formed.
  return id.empty() ? std::string() : "market://details?id=" + id;
}

// Domain and path are joined as they stand. The paths passed below start with a slash, so the
// domain must not end with one. An empty domain gives an empty string instead of a bare path.
std::string PublisherPath(const char* path) {
  const std::string domain = kPublisherDomain;
  return domain.empty() ? std::string() : domain + path;
}

}  // namespace

// The ANIM_PARAM_HASH_ constants below are all made here, so they share one way of hashing with
// the engine's animator.
int32_t Consts::AnimatorParameterHash(const std::string& name) { return engine::Animator::StringToHash(name); }

// The quoted text is what gets hashed, so it must match the parameter's name in the animator; the
// constant's own name has no effect. Hashing once at start-up spares callers from hashing text
// each time they drive an animator.
const int32_t Consts::ANIM_PARAM_HASH_NONE = Consts::AnimatorParameterHash("None");
const int32_t Consts::ANIM_PARAM_HASH_STAND = Consts::AnimatorParameterHash("Stand");
const int32_t Consts::ANIM_PARAM_HASH_DIE = Consts::AnimatorParameterHash("Die");
const int32_t Consts::ANIM_PARAM_HASH_REVIVE = Consts::AnimatorParameterHash("Revive");
const int32_t Consts::ANIM_PARAM_HASH_IDLE = Consts::AnimatorParameterHash("Idle");
const int32_t Consts::ANIM_PARAM_HASH_MOVE = Consts::AnimatorParameterHash("Move");
// The text keeps its inner capital, "MoveSpeed", which the upper-case constant name does not show.
const int32_t Consts::ANIM_PARAM_HASH_MOVESPEED = Consts::AnimatorParameterHash("MoveSpeed");
const int32_t Consts::ANIM_PARAM_HASH_STAND_02 = Consts::AnimatorParameterHash("Stand_02");
const int32_t Consts::ANIM_PARAM_HASH_DISPLAY = Consts::AnimatorParameterHash("Display");
const int32_t Consts::ANIM_PARAM_HASH_DISPLAY_02 = Consts::AnimatorParameterHash("Display_02");
const int32_t Consts::ANIM_PARAM_HASH_YES = Consts::AnimatorParameterHash("Yes");
const int32_t Consts::ANIM_PARAM_HASH_NO = Consts::AnimatorParameterHash("No");
const int32_t Consts::ANIM_PARAM_HASH_BARRACK = Consts::AnimatorParameterHash("Barrack");
const int32_t Consts::ANIM_PARAM_HASH_SELECT = Consts::AnimatorParameterHash("Select");
const int32_t Consts::ANIM_PARAM_HASH_CANCEL = Consts::AnimatorParameterHash("Cancel");
const int32_t Consts::ANIM_PARAM_HASH_JOIN = Consts::AnimatorParameterHash("Join");
const int32_t Consts::ANIM_PARAM_HASH_GATHER = Consts::AnimatorParameterHash("Gather");
const int32_t Consts::ANIM_PARAM_HASH_KNOCKBACK = Consts::AnimatorParameterHash("Knockback");
const int32_t Consts::ANIM_PARAM_HASH_STUN = Consts::AnimatorParameterHash("Stun");
const int32_t Consts::ANIM_PARAM_HASH_ATTACK = Consts::AnimatorParameterHash("Attack");
const int32_t Consts::ANIM_PARAM_HASH_ATTACKCOUNT = Consts::AnimatorParameterHash("AttackCount");
const int32_t Consts::ANIM_PARAM_HASH_SKILL_01 = Consts::AnimatorParameterHash("Skill_01");
const int32_t Consts::ANIM_PARAM_HASH_SKILL_02 = Consts::AnimatorParameterHash("Skill_02");
const int32_t Consts::ANIM_PARAM_HASH_SKILL_03 = Consts::AnimatorParameterHash("Skill_03");
const int32_t Consts::ANIM_PARAM_HASH_SKILL_04 = Consts::AnimatorParameterHash("Skill_04");
const int32_t Consts::ANIM_PARAM_HASH_FIGHT = Consts::AnimatorParameterHash("Fight");
const int32_t Consts::ANIM_PARAM_HASH_INABILITY = Consts::AnimatorParameterHash("Inability");
// The numbered idles are names of their own, with hashes separate from the plain "Idle" above;
// setting one does not address the other.
const int32_t Consts::ANIM_PARAM_HASH_IDLE_01 = Consts::AnimatorParameterHash("Idle_01");
const int32_t Consts::ANIM_PARAM_HASH_IDLE_02 = Consts::AnimatorParameterHash("Idle_02");
const int32_t Consts::ANIM_PARAM_HASH_IDLE_03 = Consts::AnimatorParameterHash("Idle_03");
const int32_t Consts::ANIM_PARAM_HASH_RUN = Consts::AnimatorParameterHash("Run");
const int32_t Consts::ANIM_PARAM_HASH_WALK = Consts::AnimatorParameterHash("Walk");
const int32_t Consts::ANIM_PARAM_HASH_ATTACK_01 = Consts::AnimatorParameterHash("Attack_01");
const int32_t Consts::ANIM_PARAM_HASH_ATTACK_02 = Consts::AnimatorParameterHash("Attack_02");
const int32_t Consts::ANIM_PARAM_HASH_ATTACK_03 = Consts::AnimatorParameterHash("Attack_03");
const int32_t Consts::ANIM_PARAM_HASH_SKILL_05 = Consts::AnimatorParameterHash("Skill_05");
const int32_t Consts::ANIM_PARAM_HASH_SKILLVALUE = Consts::AnimatorParameterHash("SkillValue");
const int32_t Consts::ANIM_PARAM_HASH_QUEST_01 = Consts::AnimatorParameterHash("Quest_01");
const int32_t Consts::ANIM_PARAM_HASH_QUEST_02 = Consts::AnimatorParameterHash("Quest_02");
// The argument is in milliseconds in all these spans, whatever unit the constant's name uses.
const runtime::TimeSpan Consts::TIME_SPAN_20_MSEC = runtime::TimeSpan::FromMilliseconds(20);
const runtime::TimeSpan Consts::TIME_SPAN_25_MSEC = runtime::TimeSpan::FromMilliseconds(25);
const runtime::TimeSpan Consts::TIME_SPAN_50_MSEC = runtime::TimeSpan::FromMilliseconds(50);
const runtime::TimeSpan Consts::TIME_SPAN_100_MSEC = runtime::TimeSpan::FromMilliseconds(100);
const runtime::TimeSpan Consts::TIME_SPAN_200_MSEC = runtime::TimeSpan::FromMilliseconds(200);
const runtime::TimeSpan Consts::TIME_SPAN_500_MSEC = runtime::TimeSpan::FromMilliseconds(500);
const runtime::TimeSpan Consts::TIME_SPAN_1500_MSEC = runtime::TimeSpan::FromMilliseconds(1500);
const runtime::TimeSpan Consts::TIME_SPAN_2500_MSEC = runtime::TimeSpan::FromMilliseconds(2500);
// From here the names count in seconds or minutes, so the number must be multiplied out: 1 second
// is 1000.
const runtime::TimeSpan Consts::TIME_SPAN_1_SEC = runtime::TimeSpan::FromMilliseconds(1000);
const runtime::TimeSpan Consts::TIME_SPAN_2_SEC = runtime::TimeSpan::FromMilliseconds(2000);
const runtime::TimeSpan Consts::TIME_SPAN_3_SEC = runtime::TimeSpan::FromMilliseconds(3000);
const runtime::TimeSpan Consts::TIME_SPAN_5_SEC = runtime::TimeSpan::FromMilliseconds(5000);
const runtime::TimeSpan Consts::TIME_SPAN_10_SEC = runtime::TimeSpan::FromMilliseconds(10000);
const runtime::TimeSpan Consts::TIME_SPAN_30_SEC = runtime::TimeSpan::FromMilliseconds(30000);
const runtime::TimeSpan Consts::TIME_SPAN_60_SEC = runtime::TimeSpan::FromMilliseconds(60000);
// 10 minutes * 60 seconds * 1000 = 600000 milliseconds.
const runtime::TimeSpan Consts::TIME_SPAN_10_MIN = runtime::TimeSpan::FromMilliseconds(600000);
// Each layer name is looked up once, during static initialisation, and the number is then fixed
// for the run. The value is a layer index and not a mask: to use it in a culling mask, shift a 1
// by it, as GachaCamera::Init does, after checking that it is not negative.
const int32_t Consts::LAYER_INDEX_DEFAULT = engine::LayerMask::NameToLayer("Default");
const int32_t Consts::LAYER_INDEX_NPC = engine::LayerMask::NameToLayer("Npc");
const int32_t Consts::LAYER_INDEX_CHARACTER = engine::LayerMask::NameToLayer("Character");
const int32_t Consts::LAYER_INDEX_MONSTER = engine::LayerMask::NameToLayer("Monster");
const int32_t Consts::LAYER_INDEX_FX = engine::LayerMask::NameToLayer("Fx");
const engine::WaitForSeconds Consts::WAIT_FOR_50_MSEC{0.05f};
const engine::WaitForSeconds Consts::WAIT_FOR_100_MSEC{0.1f};
const engine::WaitForSeconds Consts::WAIT_FOR_200_MSEC{0.2f};
const engine::WaitForSeconds Consts::WAIT_FOR_500_MSEC{0.5f};
const engine::WaitForSeconds Consts::WAIT_FOR_1000_MSEC{1.0f};
const engine::WaitForSeconds Consts::WAIT_FOR_2000_MSEC{2.0f};
const engine::WaitForSeconds Consts::WAIT_FOR_3000_MSEC{3.0f};
const engine::WaitForSeconds Consts::WAIT_FOR_15000_MSEC{15.0f};
// 5 minutes * 60 = 300 seconds.
const engine::WaitForSeconds Consts::WAIT_FOR_5_MIN{300.0f};
std::string Consts::SB;

const std::string Consts::KORDEN_ON_WEB_API_DOMAIN = kPublisherDomain;
// The path is tested before the query is added; otherwise an empty domain would leave a link made
// of "?gameKey=" and the number alone, which a caller testing for an empty string would take for a
// real one.
const std::string Consts::KORDEN_ON_TERMS_OF_SERVICE =
    PublisherPath("/App/AppAgreement/GameAgreement.aspx").empty()
        ? std::string()
        : PublisherPath("/App/AppAgreement/GameAgreement.aspx") + "?gameKey=" + std::to_string(kGameKey);
// This link and the privacy one carry no game key, so PublisherPath's result is used as it is,
// empty when there is no domain.
const std::string Consts::KORDEN_ON_TERMS_OF_SERVICE_SERVICE = PublisherPath("/App/AppAgreement/GameServiceAgree.aspx");
const std::string Consts::KORDEN_ON_TERMS_OF_SERVICE_PRIVACY = PublisherPath("/App/AppAgreement/GamePrivacyPolicy.aspx");
const std::string Consts::APPSTORE_URL = StoreUrl();
const std::string Consts::FACEBOOK_APP_ID;
const std::string Consts::GOOGLE_OAUTH_CLIENT_ID;
// VORN after Consts:: is a type nested in Consts, not the namespace around this code.
const int32_t Consts::VORN::GAME_KEY = kGameKey;

}  // namespace VORN
