#include "tools/cli/BattleScreenTool.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/AnimatorController.h"
#include "engine/AssetCatalogue.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/content/SceneContent.h"
#include "engine/input/InputScript.h"
#include "engine/math/Random.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UITestDriver.h"
#include "framework/BaseAssetManager.h"
#include "presentation/input/InputManager.h"
#include "presentation/sound/SoundManager.h"
#include "runtime/BinaryWriter.h"
#include "shell/EventManager.h"
#include "pawns/kinds/PlayerPawn.h"
#include "state/DataManager.h"
#include "state/cMonsterPawnData.h"
#include "state/cUserPawnData.h"
#include "tables/StreamIo.h"
#include "tables/TableManager.h"
#include "tools/UIPanel_ToolInitMain.h"
#include "tools/battle_sim/BattleSimulatorMain.h"
#include "tools/battle_sim/BattleSimulatorMonsterAI.h"
#include "tools/battle_sim/UIPanel_BattleSimulatorMain.h"
#include "tools/cli/ToolCli.h"
#include "ui/framework/UILoopScrollRect.h"
#include "ui/framework/UIManager.h"
#include "world/manager/WorldClasses.h"
#include "world/manager/WorldManager.h"
#include "world/zone/ZoneWorld.h"

namespace VORN::Tool {

const char* const kBattleScreenToolUsage =
    "  battle-screen --content DIR --assets DIR [--assets DIR]... --script FILE [--data-dir DIR] [--seed N]\n"
    "                [--dt SECONDS] [--frames N]\n"
    "      opens the battle simulator's scene headless (the tables of --content as its patch table; the\n"
    "      templates, controllers, scenes and nav meshes of each --assets folder), then plays the script's\n"
    "      steps on its screen, one a line: press PART, pick LABEL, type PART [TEXT], key NAME, hold NAME,\n"
    "      release NAME, wait SECONDS (PART a path in the screen's template such as _btnCountUp or\n"
    "      _skillBtns/_btnBossSkills/1). After each step it prints the screen, the monsters and heroes.\n";

// Named, not anonymous: the tool's files share compilation units.
namespace battle_screen {

constexpr std::streamsize kMaxScriptBytes = 1 << 20;
constexpr size_t kMaxSteps = 10000;
constexpr float kMaxWaitSeconds = 600.0f;
constexpr uintmax_t kMaxAssetBytes = 64u << 20;
constexpr size_t kMaxAssetFiles = 20000;

int Fail(const ToolFailure& f) { return ToolFail("battle-screen", f); }
ToolFailure Bad(const std::string& what) { return {eToolExit::BadInput, what}; }

std::optional<ToolFailure> ReadFileCapped(const std::string& path, uintmax_t cap, std::string& out) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return Bad(path + " is not a file");
  if (static_cast<uintmax_t>(st.st_size) > cap) return Bad(path + " is larger than " + std::to_string(cap) + " bytes");
  std::ifstream in(path, std::ios::binary);
  out.assign(std::istreambuf_iterator<char>(in), {});
  if (!in && !in.eof()) return Bad("cannot read " + path);
  return std::nullopt;
}

// An asset folder as the client's content folder holds it: "Templates/",
// "Controllers/", "Scenes/" and "NavMesh/", each file under its key (the
// path without its extension). Other files are left alone.
std::optional<ToolFailure> RegisterAssetFolder(const std::string& folder) {
  namespace fs = std::filesystem;
  if (!IsToolFolder(folder)) return Bad("--assets " + folder + " is not a folder");
  std::error_code ec;
  size_t files = 0;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    if (++files > kMaxAssetFiles) return Bad("--assets " + folder + " holds more than " + std::to_string(kMaxAssetFiles) + " files");
    // Lexically: a linked file keeps the key of its place in the folder.
    fs::path key = it->path().lexically_relative(folder);
    key.replace_extension();
    const std::string k = key.generic_string();
    const auto under = [&k](std::string_view prefix) {
      return k.size() > prefix.size() && k.compare(0, prefix.size(), prefix) == 0 &&
             k.find('/', prefix.size()) == std::string::npos;
    };
    const bool nav = under("NavMesh/");
    if (!under("Templates/") && !under("Controllers/") && !under("Scenes/") && !nav) continue;
    std::string text;
    if (auto f = ReadFileCapped(it->path().string(), kMaxAssetBytes, text)) return f;
    if (nav) {
      engine::AssetCatalogue::RegisterBytes(k, std::vector<uint8_t>(text.begin(), text.end()));
    } else if (under("Controllers/")) {
      const std::string name = k.substr(std::string_view("Controllers/").size());
      const auto doc = nlohmann::json::parse(text, nullptr, false);
      if (doc.is_object() && doc.value("kind", "") == "AnimatorOverrideController")
        engine::AnimatorOverrideController::RegisterJson(name, std::move(text));
      else
        engine::AnimatorController::RegisterJson(name, std::move(text));
    } else {
      engine::AssetCatalogue::RegisterText(k, std::move(text));
      engine::SceneContent::RegisterTemplate(k);
    }
  }
  if (ec) return Bad("--assets " + folder + ": " + ec.message());
  return std::nullopt;
}

// The loaded tables as the patch table asset the simulator's start reads.
void RegisterPatchTableOfContent() {
  runtime::BinaryWriter w;
  for (const auto& e : *TableManager::PatchTables()) e.table->Serialize(w);
  Arvelin::stream::WriteInt32(w, 0);
  engine::AssetCatalogue::RegisterBytes("PatchTable", Arvelin::stream::WrittenBytes(w));
}

std::optional<engine::KeyCode> KeyNamed(std::string_view name) {
  using K = engine::KeyCode;
  const auto offset = [](K first, int n) { return static_cast<K>(static_cast<int32_t>(first) + n); };
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return offset(K::A, name[0] - 'A');
  if (name.size() == 7 && name.substr(0, 6) == "Keypad" && name[6] >= '0' && name[6] <= '9')
    return offset(K::Keypad0, name[6] - '0');
  if (name.size() >= 2 && name[0] == 'F' && name.find_first_not_of("0123456789", 1) == std::string_view::npos) {
    const int n = std::stoi(std::string(name.substr(1)));
    if (n >= 1 && n <= 12) return offset(K::F1, n - 1);
  }
  static const std::pair<const char*, K> kNamed[] = {{"Space", K::Space},
                                                     {"KeypadMinus", K::KeypadMinus},
                                                     {"LeftControl", K::LeftControl},
                                                     {"LeftShift", K::LeftShift},
                                                     {"Escape", K::Escape}};
  for (const auto& [n, k] : kNamed)
    if (name == n) return k;
  return std::nullopt;
}

struct Step {
  int line = 0;
  std::string text;
  std::string verb;
  std::string arg;   // part, label, key name or seconds
  std::string text2; // what `type` types
};

std::variant<std::vector<Step>, std::string> ParseScript(const std::string& script) {
  std::vector<Step> steps;
  std::istringstream in(script);
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    if (steps.size() >= kMaxSteps) return "more than " + std::to_string(kMaxSteps) + " steps";
    Step s;
    s.line = n;
    s.text = line.substr(start);
    const size_t space = s.text.find(' ');
    s.verb = s.text.substr(0, space);
    std::string rest = space == std::string::npos ? std::string() : s.text.substr(space + 1);
    const auto where = [n](const std::string& what) { return "line " + std::to_string(n) + ": " + what; };
    if (s.verb == "type") {
      // No text empties the field.
      const size_t gap = rest.find(' ');
      if (rest.empty() || gap == 0) return where("type needs a part");
      s.arg = rest.substr(0, gap);
      if (gap != std::string::npos) s.text2 = rest.substr(gap + 1);
    } else if (s.verb == "press" || s.verb == "pick" || s.verb == "key" || s.verb == "hold" ||
               s.verb == "release" || s.verb == "wait") {
      if (rest.empty()) return where(s.verb + " needs a value");
      s.arg = rest;
    } else {
      return where("unknown step " + s.verb);
    }
    if ((s.verb == "key" || s.verb == "hold" || s.verb == "release") && !KeyNamed(s.arg))
      return where("no key named " + s.arg);
    if (s.verb == "wait") {
      float seconds = 0;
      if (const std::string e = ParseToolFloat("wait", s.arg, seconds); !e.empty()) return where(e);
      if (!(seconds > 0.0f) || seconds > kMaxWaitSeconds)
        return where("wait " + s.arg + " is not above 0 and at most " + std::to_string(static_cast<int>(kMaxWaitSeconds)));
    }
    steps.push_back(std::move(s));
  }
  if (steps.empty()) return std::string("the script has no steps");
  return steps;
}

bool Shown(const engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }
bool Shown(const engine::GameObject* g) { return g && g->activeInHierarchy(); }

std::string Number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", std::abs(v) < 0.05f ? 0.0f : v);
  return text;
}

class ScreenRun {
 public:
  ScreenRun(float dt, int64_t limit) : _dt(dt), _limit(limit) {}

  bool Tick(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      if (_frames >= _limit) return false;
      engine::Engine::Tick(_dt);
      ++_frames;
    }
    return true;
  }
  bool TickUntil(const std::function<bool()>& done) {
    while (!done())
      if (!Tick()) return false;
    return true;
  }
  int64_t Frames() const { return _frames; }
  bool AtLimit() const { return _frames >= _limit; }
  bool TickSeconds(float seconds) { return Tick(std::max(1, static_cast<int>(std::lround(seconds / _dt)))); }
  // A person's pace between two presses: longer than the buttons' and
  // toggles' guards against a double press.
  static constexpr float kPressPause = 0.6f;

  UIPanel_BattleSimulatorMain* Screen() const { return UIManager::GetWindow<UIPanel_BattleSimulatorMain>(); }

  // A part of the screen by its path in the screen's template.
  engine::GameObject* Part(const std::string& path) const { return engine::UITestDriver::Field(Screen(), path); }

  // The rows of the open list by their labels.
  static std::vector<UISlot_BattleSimulatorPawn*> Rows(UILoopScrollRect* list) {
    std::vector<UISlot_BattleSimulatorPawn*> out;
    if (!list) return out;
    for (const auto& cell : list->ViewItemList())
      if (auto* row = dynamic_cast<UISlot_BattleSimulatorPawn*>(cell.Get()); row && Shown(row) && row->_txtName)
        out.push_back(row);
    return out;
  }
  // The shown copies of a row template beside it, with their texts.
  static std::vector<std::pair<engine::GameObject*, std::string>> Clones(engine::RectTransform* row) {
    std::vector<std::pair<engine::GameObject*, std::string>> out;
    if (!row || !Shown(row->transform()->parent()->gameObject())) return out;
    engine::Transform* parent = row->transform()->parent();
    for (int i = 0; i < parent->childCount(); ++i) {
      engine::Transform* child = parent->GetChild(i);
      if (child == row->transform() || !child->gameObject()->activeSelf()) continue;
      engine::Transform* text = child->Find("Text");
      auto* label = text ? text->gameObject()->GetComponent<Arvelin::UITextTMP>() : nullptr;
      out.emplace_back(child->gameObject(), label ? label->text() : std::string());
    }
    return out;
  }
  static std::string Texts(engine::RectTransform* row) {
    std::string out;
    for (const auto& [go, text] : Clones(row)) {
      std::string flat = text;
      for (char& c : flat)
        if (c == '\n') c = '|';
      out += (out.empty() ? "" : ", ") + flat;
    }
    return "[" + out + "]";
  }
  static std::string Labels(UILoopScrollRect* list) {
    std::string out;
    for (auto* row : Rows(list)) out += (out.empty() ? "" : ", ") + row->_txtName->text();
    return "[" + out + "]";
  }

  void PrintScreen() const {
    UIPanel_BattleSimulatorMain* s = Screen();
    auto* sim = BattleSimulatorMain::inst();
    if (!s || !sim) {
      std::printf("  screen closed\n");
      return;
    }
    std::string keys;
    for (size_t k = 0; k < s->_btnBossSkills.size(); ++k)
      if (Shown(s->_btnBossSkills[k].Get())) keys += (keys.empty() ? "" : ",") + std::to_string(k + 1);
    std::printf("  screen count=%s ai=%s cooltime=%s fix=%s keys=[%s] list=%s\n",
                s->_txtMonsterCount ? s->_txtMonsterCount->text().c_str() : "?",
                s->_tglMonsterAI && s->_tglMonsterAI->isOn() ? "on" : "off",
                s->_tglSkillCoolTime && s->_tglSkillCoolTime->isOn() ? "on" : "off",
                Shown(s->_btnFixSkillTarget.Get()) ? "shown" : "hidden", Shown(s->_skillBtns.Get()) ? keys.c_str() : "",
                Shown(s->_scrollPanel.Get()) ? Labels(s->_loopScroll.Get()).c_str() : "hidden");
    std::printf("  history heroes=%s monsters=%s\n", Labels(s->_curUseCharacterLoop.Get()).c_str(),
                Labels(s->_curUseMonsterLoop.Get()).c_str());
    if (Shown(s->_skilldesUI.Get())) std::printf("  skills %s\n", Texts(s->_scrollItem.Get()).c_str());
    if (Shown(s->_costumeUI.Get())) std::printf("  costumes %s\n", Texts(s->_scrollItemCostume.Get()).c_str());
    for (size_t c = 0; c < s->_controlSkills.size(); ++c) {
      const auto* control = s->_controlSkills[c].Get();
      if (!Shown(control)) continue;
      std::string stances, skills;
      for (size_t i = 0; i < control->_btnStances.size(); ++i)
        if (Shown(control->_btnStances[i].Get()))
          stances += std::string(stances.empty() ? "" : ",") + (Shown(control->_onStances[i].Get()) ? "on" : "off") +
                     (Shown(control->_reservationStances[i].Get()) ? "+reserved" : "");
      for (const auto& slot : control->_skillSets[0].SkillSlot) {
        if (!Shown(slot.Get())) continue;
        skills += (skills.empty() ? "" : ",") + std::to_string(slot->SkillIndex());
        if (Shown(slot->_reservation.Get())) skills += "+reserved";
        if (Shown(slot->_coolTime.Get()) && slot->_txtCoolTime) skills += "+cool " + slot->_txtCoolTime->text();
        if (Shown(slot->_autoSelect.Get())) skills += "+auto";
      }
      std::printf("  control %zu pawn=%d stances=[%s] skills=[%s]\n", c, control->PawnId(), stances.c_str(),
                  skills.c_str());
    }
    for (int32_t slot = 0; slot < static_cast<int32_t>(sim->PawnDatas().size()); ++slot) {
      const auto& data = sim->PawnDatas()[static_cast<size_t>(slot)];
      if (!data) continue;
      PlayerPawn* pawn = sim->PlayerPawnAt(slot);
      const engine::Vector3 at = pawn ? pawn->transform()->position() : engine::Vector3{};
      std::printf("  hero slot=%d pawn=%d hero=%lld hp=%d/%d buffs=%d %s\n", slot, data->PawnId(),
                  static_cast<long long>(data->TableIndex()), data->Hp(), data->HpMax(), data->BuffDataDic().Count(),
                  pawn ? ("at=" + Number(at.x) + "," + Number(at.z) + " state=" + std::to_string(static_cast<int>(pawn->CurState()))).c_str()
                       : "(no pawn)");
    }
    if (sim->RentedHeroes() > 0) std::printf("  rented heroes=%zu\n", sim->RentedHeroes());
    ZoneWorld* zone = WorldManager::curZoneWorld();
    if (auto* pet = zone ? zone->GetPetPawn(0) : nullptr; pet && Shown(pet)) {
      const auto* data = DataManager::inst()->WorldPetPawnDatas().Find(0);
      const engine::Vector3 at = pet->transform()->position();
      std::printf("  pet index=%lld at=%s,%s\n", data ? static_cast<long long>((*data)->Index()) : 0LL,
                  Number(at.x).c_str(), Number(at.z).c_str());
    }
    if (auto* ai = sim->MonsterAI()) {
      size_t point = 0;
      for (const auto& c : ai->MonsterControllers()) {
        ++point;
        if (!c || !c->HoldsMonster()) continue;
        const auto* data = DataManager::inst()->MonsterPawnDatas().Find(c->PawnId());
        const engine::Vector3 at = c->GetMonsterPawn() ? c->GetMonsterPawn()->transform()->position() : engine::Vector3{};
        std::printf("  monster point=%zu id=%d kind=%lld hp=%d buffs=%d ai=%s at=%s,%s\n", point, c->PawnId(),
                    static_cast<long long>(c->TableIndex()), data ? (*data)->Hp() : -1,
                    data ? (*data)->BuffDataDic().Count() : 0, c->IsAI() ? "on" : "off", Number(at.x).c_str(),
                    Number(at.z).c_str());
      }
    }
  }

  // One step of the script; an error text when it cannot be played.
  std::string Play(const Step& s) {
    UIPanel_BattleSimulatorMain* screen = Screen();
    if (!screen) return "the screen is closed";
    if (s.verb == "press") {
      engine::GameObject* part = Part(s.arg);
      if (!part) return "the screen has no part " + s.arg;
      if (!Shown(part)) return s.arg + " is not shown";
      engine::UITestDriver::Press(part);
      TickSeconds(kPressPause);
    } else if (s.verb == "pick") {
      // A row of the open list, else a costume row of the shown costumes.
      Tick();
      engine::GameObject* found = nullptr;
      if (Shown(screen->_scrollPanel.Get()))
        for (auto* row : Rows(screen->_loopScroll.Get()))
          if (row->_txtName->text() == s.arg && row->_btnSelect) found = row->_btnSelect->gameObject();
      if (!found && Shown(screen->_costumeUI.Get()))
        for (const auto& [go, text] : Clones(screen->_scrollItemCostume.Get()))
          if (text == s.arg) found = go;
      if (!found) return s.arg + " is not listed";
      engine::UITestDriver::Press(found);
      TickSeconds(kPressPause);
    } else if (s.verb == "type") {
      engine::GameObject* part = Part(s.arg);
      auto* field = part ? part->GetComponent<engine::InputField>() : nullptr;
      if (!field) return "the screen has no text field " + s.arg;
      if (!Shown(part)) return s.arg + " is not shown";
      // What the field held is replaced, as a developer selects it and types.
      field->SetText("");
      engine::UITestDriver::Type(field, s.text2);
      TickSeconds(kPressPause);
    } else if (s.verb == "key") {
      engine::Input::PressKey(*KeyNamed(s.arg));
      TickSeconds(kPressPause);
    } else if (s.verb == "hold" || s.verb == "release") {
      if (s.verb == "hold") engine::input::InputScript().KeyDown(*KeyNamed(s.arg));
      else engine::input::InputScript().KeyUp(*KeyNamed(s.arg));
      Tick();
    } else {
      float seconds = 0;
      ParseToolFloat("wait", s.arg, seconds);
      TickSeconds(seconds);
    }
    return {};
  }

 private:
  float _dt;
  int64_t _limit;
  int64_t _frames = 0;
};

int Run(const std::vector<std::string>& args) {
  ToolCommonOptions common;
  std::vector<std::string> assets;
  std::string scriptPath;
  const std::vector<ToolOption> own = {
      {"--assets", true, [&](const std::string& v) { assets.push_back(v); return std::string(); }},
      {"--script", false, [&](const std::string& v) { scriptPath = v; return std::string(); }},
  };
  bool help = false;
  if (auto f = ReadToolOptions(args, common, own, help)) return Fail(*f);
  if (help) {
    std::printf("usage: vorn-tool\n%s", kBattleScreenToolUsage);
    return 0;
  }
  if (scriptPath.empty()) return Fail(Bad("--script is missing"));
  if (assets.empty()) return Fail(Bad("--assets is missing"));
  if (common.dt > 1.0f) return Fail(Bad("--dt must be at most 1"));
  if (!common.dataDir.empty() && !IsToolFolder(common.dataDir))
    return Fail(Bad("--data-dir " + common.dataDir + " is not a folder"));
  std::string script;
  if (auto f = ReadFileCapped(scriptPath, kMaxScriptBytes, script)) return Fail(*f);
  auto parsed = ParseScript(script);
  if (auto* e = std::get_if<std::string>(&parsed)) return Fail(Bad("--script " + scriptPath + ": " + *e));
  const std::vector<Step>& steps = std::get<std::vector<Step>>(parsed);

  engine::Engine::Reset();
  engine::PlayerPrefs::ResetForTests();
  if (!common.dataDir.empty())
    engine::PlayerPrefs::Open(std::filesystem::path(common.dataDir) / engine::PlayerPrefs::kFileName);
  engine::Random::InitState(common.seed.value_or(1));
  SoundManager::RegisterEngineAssets();
  InputManager::Register();
  TableManager::InitPatchTables();
  if (auto f = LoadToolContent(common)) return Fail(*f);
  RegisterPatchTableOfContent();
  RegisterSceneComponentTypes();
  for (const std::string& folder : assets)
    if (auto f = RegisterAssetFolder(folder)) return Fail(*f);
  RegisterToolBuild();
  Arvelin::BaseAssetManager::UpdateAddressableResourceLocators();

  struct ResetAfter {
    ~ResetAfter() { engine::Engine::Reset(); }
  } resetAfter;
  ScreenRun run(common.dt, common.frames > 0 ? common.frames : 3600000);
  std::printf("open %s\n", BattleSimulatorMain::kScene);
  engine::SceneManager::LoadScene(BattleSimulatorMain::kScene);
  const bool opened = run.TickUntil([&run] {
    auto* sim = BattleSimulatorMain::inst();
    return run.Screen() && sim && sim->PawnDatas()[0];
  });
  if (!opened) return Fail(Bad("the battle simulator's screen did not open within " + std::to_string(run.Frames()) + " frames"));
  // What the monsters and heroes announce, as the pawns hear it.
  struct DisposeAtEnd {
    rx::Disposable d;
    ~DisposeAtEnd() { d.Dispose(); }
  } casts{
      EventManager::OnEventAsObservable<cBattleCastingSkillEvent>(eEventType::BATTLE_CASTING_SKILL)
          .Subscribe([&run](const std::shared_ptr<cBattleCastingSkillEvent>& e) {
            std::printf("  frame %lld cast pawn=%d skill=%lld target=%d\n", static_cast<long long>(run.Frames()),
                        e->_castPawnId, static_cast<long long>(e->_skillIdx), e->_targetPawnId);
          })};
  run.Tick(2);
  run.PrintScreen();
  for (const Step& s : steps) {
    std::printf("step %d: %s\n", s.line, s.text.c_str());
    if (const std::string e = run.Play(s); !e.empty())
      return Fail(Bad("--script " + scriptPath + ": line " + std::to_string(s.line) + ": " + e));
    run.PrintScreen();
    if (run.AtLimit()) {
      std::printf("stopped at the frame limit\n");
      break;
    }
  }
  std::printf("end frames=%lld\n", static_cast<long long>(run.Frames()));
  return 0;
}

}  // namespace battle_screen

int RunBattleScreenTool(const std::vector<std::string>& args) { return battle_screen::Run(args); }

}  // namespace VORN::Tool
