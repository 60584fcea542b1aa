#include "pawns/expansion/ControllerGenerator.h"

#include <set>
#include <vector>

#include <nlohmann/json.hpp>

#include "pawns/expansion/MonsterPawnExpansion_Template.h"
#include "runtime/Format.h"

namespace VORN::expansion {

std::string GenerateControllerJson(const TemplateSpec& spec, const std::string& name,
                                   const std::map<std::string, float>& lengths) {
  using nlohmann::json;
  const auto length = [&lengths](const std::string& state) {
    auto it = lengths.find(state);
    return it == lengths.end() ? 1.0f : it->second;
  };
  json params = json::array({{{"name", "Stand"}, {"type", "trigger"}},
                             {{"name", "Fight"}, {"type", "bool"}},
                             {{"name", "Attack"}, {"type", "bool"}},
                             {{"name", "AttackCount"}, {"type", "int"}},
                             {{"name", "SkillValue"}, {"type", "int"}}});
  for (int32_t n = 1; n <= 3; ++n) params.push_back({{"name", runtime::Format("Attack_{0:00}", {n})}, {"type", "bool"}});
  for (int32_t n = 1; n <= 5; ++n) params.push_back({{"name", runtime::Format("Skill_{0:00}", {n})}, {"type", "bool"}});
  json clips = json::array(), states = json::array(), transitions = json::array(), any = json::array();
  const std::string idle = "Idle_01_01";
  auto addState = [&](const std::string& state, bool loop) {
    clips.push_back({{"name", state}, {"length", length(state)}});
    states.push_back({{"name", state}, {"clip", state}, {"loop", loop}});
  };
  addState(idle, true);
  for (int32_t n = 1; n <= 3; ++n) {
    const std::string state = runtime::Format("Attack_{0:00}_01", {n});
    addState(state, false);
    transitions.push_back({{"from", idle},
                           {"to", state},
                           {"conditions", json::array({{{"parameter", "Attack"}, {"mode", "if"}},
                                                       {{"parameter", "AttackCount"}, {"mode", "equals"}, {"threshold", n}}})}});
    transitions.push_back({{"from", state}, {"to", idle}, {"conditions", json::array()}, {"hasExitTime", true}, {"exitTime", 1}});
  }
  const auto& compiled = MonsterPawnExpansion_Template::Compile(spec);
  for (int32_t n = 1; n <= 5; ++n) {
    if (!spec.use[size_t(n - 1)]) continue;
    std::vector<const Stage*> stages;
    std::set<std::string> seen;
    for (const auto& c : compiled.chains[size_t(n - 1)])
      if (!c.stage->exit && seen.insert(c.stage->state).second) stages.push_back(c.stage);
    const std::string flag = runtime::Format("Skill_{0:00}", {n});
    auto enter = [&](const std::string& from, int32_t v) {
      transitions.push_back({{"from", from},
                             {"to", SkillStateName(n, v)},
                             {"conditions", json::array({{{"parameter", flag}, {"mode", "if"}},
                                                         {{"parameter", "SkillValue"}, {"mode", "equals"}, {"threshold", v}}})}});
    };
    // A stage's delayed follow-up runs once its length is over, when the
    // animator has already gone back to idle: idle must lead to it too.
    // A stage held until the cast loops until its step plays the next.
    const auto held = [](const Stage* s) {
      return (s->then == Then::Next && s->casting) ||
             (s->then == Then::After && (s->wait == Wait::Cast || s->wait == Wait::CastBeforeFirstHit));
    };
    std::set<int32_t> fromIdle = {1};
    for (const Stage* s : stages) {
      // An act on the entry may start a later stage too, once the entered one
      // has played out (a script's own meeting of two parts).
      for (const Act& a : s->post)
        if (a.verb == Verb::Custom && a.v > 0) fromIdle.insert(a.v);
      // A held stage is still playing when its step comes.
      if (s->then != Then::After || held(s)) continue;
      for (const Act& a : s->after) {
        if ((a.verb == Verb::FollowUp || a.verb == Verb::PlaySkill) && a.n == n) {
          fromIdle.insert(a.v);
        } else if (a.verb == Verb::Custom) {
          // A script's own step may play any stage of the chain.
          for (const Stage* t : stages) fromIdle.insert(std::stoi(t->state.substr(9, 2)));
        }
      }
    }
    for (const Stage* s : stages) {
      const bool hold = held(s);
      addState(s->state, hold);
      const int32_t v = std::stoi(s->state.substr(9, 2));
      if (fromIdle.count(v)) enter(idle, v);
      // Every stage may be left for any other of its chain (the next one,
      // the last one when the cast fires first, a follow-up).
      for (const Stage* t : stages)
        if (t != s) enter(s->state, std::stoi(t->state.substr(9, 2)));
      if (!hold && s->then != Then::Next)
        transitions.push_back(
            {{"from", s->state}, {"to", idle}, {"conditions", json::array()}, {"hasExitTime", true}, {"exitTime", 1}});
    }
  }
  any.push_back({{"to", idle}, {"conditions", json::array({{{"parameter", "Stand"}, {"mode", "if"}}})}});
  json layer = {{"name", "Base Layer"},        {"defaultState", idle},        {"behaviours", {"ObservableStateMachineTrigger"}},
                {"states", states},            {"anyStateTransitions", any}, {"transitions", transitions}};
  json doc = {{"kind", "AnimatorController"}, {"name", name}, {"parameters", params}, {"clips", clips},
              {"layers", json::array({layer})}};
  return doc.dump();
}

}  // namespace VORN::expansion
