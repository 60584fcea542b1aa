"""cmake/mutate.py's site finding, operators, draw, restore and test table.
Usage: mutate_test.py <source dir>"""
import contextlib
import io
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(sys.argv.pop(1) if len(sys.argv) > 1 else "..", "cmake"))
import mutate  # noqa: E402

SOURCE = '''#include "a.h"
#define TWICE(x) \\
  ((x) < (y))
namespace game {
const Row kRows[] = {{1, 2}, {a < b, 3}};
struct Box {
  int level = a < b ? 1 : 2;
  void Show(int a, int b);
};
// if (commented < out) Show(a, b);
void Box::Show(int a, int b) {
  const char* text = "if (a < b) Close(a, b);";
  auto raw = R"x(if (a < b) Close(a, b);)x";
  const int big = 1'000'000;
  if (a < b) return;
  if (!ready) {
    return;
  }
  Close(a, b);
  MyDebug::LogError("closed");
  if (auto* w = Find()) w->Open();
  if (row.level >= row.grade) Refresh();
}
}  // namespace game
'''


def mutants(text=SOURCE):
    found = mutate.mutants_of("x.cpp", text)
    return {k: [(m.line + 1, m.after.strip()) for m in v] for k, v in found.items()}


class Lexer(unittest.TestCase):
    def test_comments_strings_and_directives_are_masked(self):
        code, pre = mutate.code_lines(SOURCE)
        lines = SOURCE.split("\n")
        self.assertEqual([len(c) for c in code], [len(raw) for raw in lines[:len(code)]])
        self.assertEqual(pre[:4], [True, True, True, False])
        self.assertNotIn("<", code[9])  # the comment
        self.assertNotIn("<", code[11])  # the string
        self.assertNotIn("<", code[12])  # the raw string
        self.assertIn("1'000'000", code[13])  # digit separators are no character literal
        self.assertIn("a < b", code[14])

    def test_only_function_bodies_hold_sites(self):
        code, pre = mutate.code_lines(SOURCE)
        inside = mutate.body_lines(code, pre)
        body = [i + 1 for i, v in enumerate(inside) if v]
        self.assertEqual(body, list(range(12, 24)))


class Operators(unittest.TestCase):
    def test_each_operator_at_its_sites_and_nowhere_else(self):
        found = mutants()
        self.assertEqual(found["boundary"], [(15, "if (a <= b) return;"), (22, "if (row.level > row.grade) Refresh();")])
        self.assertIn((16, "if (ready) {"), found["negation"])
        self.assertIn((15, "if (!(a < b)) return;"), found["negation"])
        # a condition that declares is not negated
        self.assertFalse([m for m in found["negation"] if m[0] == 21])
        self.assertEqual(found["return"], [(15, "if (a < b) {}"), (17, "{}")])
        # a statement call and an if's call, never the log
        self.assertEqual(found["call"], [(19, "{}"), (21, "if (auto* w = Find()) {}"), (22, "if (row.level >= row.grade) {}")])
        self.assertIn((19, "Close(b, a);"), found["argument"])
        self.assertEqual(found["field"], [(22, "if (row.grade >= row.grade) Refresh();"),
                                          (22, "if (row.level >= row.level) Refresh();")])
        lines = {line for kind in found.values() for line, _ in kind}
        self.assertFalse(lines & {1, 2, 3, 5, 7, 10, 12, 13, 14, 20})

    def test_no_call_dropped_where_it_is_not_a_whole_statement(self):
        for line in ["x = Close(a, b);", "Foo bar(a, b);", "return Close(a);", "a ? F(1) : G(2);",
                     "Close(a,", "engine::Log::Error(\"x\");", "NetDebug::LogNet(line);"]:
            self.assertFalse(mutate.call_statement(line), line)
        for line in ["Close(a, b);", "self->_box.Get()->Refresh(x(1));", "co_await Wait(1);", "std::sort(a, b);",
                     "LogPartyFailure(a);", "RaiseChatLog(type);"]:
            self.assertTrue(mutate.call_statement(line), line)
        # a name is no log helper; the file's definition makes it one
        self.assertFalse(mutate.call_statement("LogPartyFailure(a);", {"LogPartyFailure"}))


LOGS = '''namespace {
void LogResult(const char* line, int result) {
  MyDebug::LogNet([&] { return runtime::Format("{0} {1}", {line, result}); });
}
void RaiseChatLog(int type) { bus->OnChatUpdateLogEvent(true, type); }
}  // namespace
Box::Box(int v) : _v(Limit(v)) {
  MyDebug::Log("made");
}
void Box::Apply(const Reply* reply) {
  if (reply->Result != 0) LogResult("apply", reply->Result);
  if (reply->Count < 1)
    MyDebug::LogErrorFormat("few {0} of {1}", {reply->Count, reply->Limit});
  if (reply->Count < 2) MyDebug::Log("two"); else Close(reply->Count);
  if (Take(reply->Count) > 0) MyDebug::Log("taken");
  RaiseChatLog(reply->Count);
  LogResult("done", reply->Result);
  Show(reply->Count, reply->Limit);
  _v = Limit(reply->Count);
}
'''


class DeveloperLog(unittest.TestCase):
    """A fault that can only change the developer's log is drawn again;
    one that reaches a player or a peer never is."""

    def test_what_only_the_log_reads_is_told_from_what_the_player_sees(self):
        code, _ = mutate.code_lines(LOGS)
        self.assertEqual(mutate.log_helpers_of("\n".join(code)), {"LogResult"})
        found = mutate.mutants_of("x.cpp", LOGS)
        seen = {}
        for kind, listed in found.items():
            for m in listed:
                seen.setdefault((m.line + 1, kind), set()).add(m.equivalent is not None)
        cases = [
            # (line, operator, only the log)
            (11, "negation", True), (11, "equality", True), (11, "field", True),
            (12, "boundary", True), (13, "field", True),
            (14, "boundary", False),  # the else is the player's
            (15, "negation", True),
            (15, "boundary", False), (15, "field", False),  # Take's argument, or a value it returns, moved
            (16, "field", False), (16, "call", False),  # a chat refresh is no log
            (18, "argument", False), (18, "field", False), (19, "field", False),
        ]
        for line, kind, only_log in cases:
            self.assertEqual(seen.get((line, kind)), {only_log}, (line, kind))
        # the helper's call is no site to drop, like the log's own
        self.assertNotIn((17, "call"), seen)
        self.assertNotIn((8, "call"), seen)

    def test_a_fault_only_the_log_reads_is_drawn_again_without_building(self):
        mutant = next(m for m in mutate.mutants_of("net/x.cpp", LOGS)["field"] if m.line + 1 == 13)
        session = mutate.Session.__new__(mutate.Session)
        session.redrawn = []
        self.assertIsNone(session.try_mutant(mutant, {"net/x.cpp": [("x.o", "lib", 1)]}))
        self.assertEqual(session.redrawn, [(mutant, "only the developer's log")])


class Capacity(unittest.TestCase):
    def test_a_dropped_reserve_is_drawn_again_and_a_dropped_booking_is_not(self):
        text = ("void f(std::vector<int>& rows, Seats* seats) {\n  rows.reserve(8);\n  seats->Reserve(2);\n"
                "  rows.shrink_to_fit();\n  rows.clear();\n}\n")
        calls = {m.line + 1: m.equivalent for m in mutate.mutants_of("x.cpp", text)["call"]}
        self.assertEqual(calls, {2: "only a container's capacity", 3: None, 4: "only a container's capacity", 5: None})


class Commutative(unittest.TestCase):
    BODY = "void f(long top, long v, float x, float y) {\n  %s\n}\n"

    def probes(self, line):
        found = mutate.mutants_of("x.cpp", self.BODY % line)["argument"]
        return [m.probe for m in found]

    def test_only_a_whole_assigned_right_side_is_probed(self):
        self.assertIsNotNone(self.probes("top = std::max(top, v);")[0])
        self.assertIsNotNone(self.probes("const long m = std::min(top, v);")[0])
        self.assertIsNotNone(self.probes("const size_t room = static_cast<size_t>(std::max(top, v)) - 1;")[0])
        for line in ["const long& m = std::max(top, v);", "return std::max(top, v);", "g(std::max(top, v));",
                     "top = std::max(top, v) + 1;", "top = max(top, v);", "ok = top == std::max(top, v);",
                     "const long& m = static_cast<const long&>(std::max(top, v));",
                     "g(static_cast<long>(std::max(top, v) + 1));"]:
            self.assertEqual(self.probes(line), [None], line)
        # a call among the arguments is no swap site at all
        self.assertEqual(self.probes("top = std::max(top, g());"), [])

    @unittest.skipUnless(shutil.which("clang++"), "no clang++")
    def test_the_probe_compiles_for_one_integer_type_and_for_nothing_else(self):
        for line, compiles in [("top = std::max(top, v);", True), ("x = std::max(x, y);", False),
                               ("top = static_cast<long>(std::min(top, v)) - 1;", True)]:
            probe = self.probes(line)[0]
            source = "#include <algorithm>\n#include <type_traits>\n" + self.BODY % probe.strip()
            with tempfile.NamedTemporaryFile("w", suffix=".cpp") as f:
                f.write(source)
                f.flush()
                result = subprocess.run(["clang++", "-std=c++20", "-fsyntax-only", f.name], capture_output=True)
            self.assertEqual(result.returncode == 0, compiles, line)


class Draw(unittest.TestCase):
    def files(self):
        return {f"f{i}.cpp": SOURCE for i in range(3)}

    def test_a_seed_draws_the_same_faults_again_and_never_one_twice(self):
        files = self.files()

        def take(seed):
            return [m.key() for m in mutate._take(mutate.draw(list(files), 20, seed, read=files.get), 20)]

        self.assertEqual(take(7), take(7))
        self.assertNotEqual(take(7), take(8))
        self.assertEqual(len(set(take(7))), 20)

    def test_the_draw_ends_when_every_site_is_used(self):
        one = {"a.cpp": "void f() {\n  if (a < b) g();\n}\n"}
        drawn = list(mutate.draw(["a.cpp"], 99, 1, read=one.get))
        self.assertEqual(len(drawn), len({m.key() for m in drawn}))
        self.assertGreater(len(drawn), 2)


class Again(unittest.TestCase):
    def test_a_reports_survivors_are_read_back_with_its_seed(self):
        drawn = list(mutate._take(mutate.draw(["a.cpp"], 4, 5, read={"a.cpp": SOURCE}.get), 4))
        report = "\n".join([
            "mutate: 4 faults in ui/screens state, seed 5, tree build-mutate/",
            mutate.result_line("survived", drawn[0], None, 12),
            mutate.result_line("caught", drawn[1], "state_tests A.B", 3),
            mutate.result_line("survived", drawn[2], None, 140),
            f"redrawn   {drawn[3].path}:{drawn[3].line + 1}  {drawn[3].what}  (same object code)",
            "== summary (caught / planted)",
        ])
        seed, paths, keys = mutate.survivors_of(report)
        self.assertEqual((seed, paths), (5, ["ui/screens", "state"]))
        self.assertEqual(keys, {(m.path, m.line + 1, m.what) for m in (drawn[0], drawn[2])})

    def test_again_lists_only_the_survivors_of_its_seed(self):
        with tempfile.TemporaryDirectory() as top:
            old = mutate.TOP
            mutate.TOP = top
            try:
                os.makedirs(os.path.join(top, "state"))
                with open(os.path.join(top, "state", "a.cpp"), "w") as f:
                    f.write(SOURCE)
                drawn = list(mutate._take(mutate.draw(["state/a.cpp"], 6, 9), 6))
                report = os.path.join(top, "report.txt")
                with open(report, "w") as f:
                    f.write("mutate: 6 faults in state, seed 9, tree build-mutate/\n"
                            + mutate.result_line("survived", drawn[4], None, 1) + "\n"
                            + mutate.result_line("caught", drawn[1], "state_tests A.B", 1) + "\n")
                out = io.StringIO()
                with contextlib.redirect_stdout(out):
                    self.assertEqual(mutate.main(["--again", report, "--list"]), 0)
                listed = [line for line in out.getvalue().splitlines() if not line.startswith("    ")]
                self.assertEqual(listed, [repr(drawn[4])])
            finally:
                mutate.TOP = old


class Restore(unittest.TestCase):
    def test_a_run_killed_with_its_fault_planted_is_restored_by_the_next(self):
        with tempfile.TemporaryDirectory() as top:
            old = mutate.TOP
            mutate.TOP = top
            try:
                with open(os.path.join(top, "a.cpp"), "w") as f:
                    f.write(SOURCE)
                mutant = [m for m in mutate.mutants_of("a.cpp", SOURCE)["boundary"]][0]
                build = os.path.join(top, "build")
                mutate.Planter(build).plant(mutant)
                with open(os.path.join(top, "a.cpp")) as f:
                    self.assertIn("a <= b", f.read())
                # a new run, the planter of the first gone without restoring
                self.assertEqual(mutate.Planter(build).restore_saved(), "a.cpp")
                with open(os.path.join(top, "a.cpp")) as f:
                    self.assertEqual(f.read(), SOURCE)
                self.assertIsNone(mutate.Planter(build).restore_saved())
            finally:
                mutate.TOP = old


class Table(unittest.TestCase):
    def test_every_screen_folder_has_its_own_row_and_every_road_file_its_cases(self):
        screens = os.path.join(mutate.TOP, "ui", "screens")
        for feature in sorted(os.listdir(screens)):
            if not os.path.isdir(os.path.join(screens, feature)):
                continue
            prefix, runs = mutate.runs_of(f"ui/screens/{feature}/X.cpp")
            self.assertEqual(prefix, f"ui/screens/{feature}/", feature)
            for program, files in runs:
                self.assertTrue(mutate.test_names(files), f"{feature}: {program} {files} defines no case")

    def test_a_screen_runs_its_folder_and_its_roads(self):
        prefix, runs = mutate.runs_of("ui/screens/pet/PetRules.cpp")
        self.assertEqual([p for p, _ in runs], ["screens_tests", "e2e_world_tests", "e2e_world_tests"])
        self.assertTrue(any(n.startswith("e2e_craft_pet.") for n in mutate.test_names(runs[1][1])))
        self.assertEqual(mutate.runs_of("state/cUserPawnData.cpp")[1][0], ("state_tests", []))
        self.assertIn(("hud_tests", []), mutate.runs_of("state/PawnData.cpp")[1])

    def test_a_widget_another_folders_windows_use_runs_their_tests_too(self):
        prefix, runs = mutate.runs_of("ui/screens/character/growth/CharacterInfoWidgets.cpp")
        self.assertEqual(runs[:-1], mutate.runs_of("ui/screens/character/growth/Other.cpp")[1])
        program, files = runs[-1]
        self.assertEqual(program, "startup_tests")
        self.assertIn("character_info.FirstStanceLinesSkillsAndTheHallTouch", mutate.test_names(files))
        self.assertEqual(mutate.runs_of("ui/screens/character/growth/Other.cpp")[0], "ui/screens/character/")

    def test_the_developer_builds_market_test_panel_and_map_draw_no_fault(self):
        for path in ("ui/screens/tests/Test_AuctionMain.cpp", "world/zone/TestAuctionMap.cpp"):
            self.assertEqual(mutate.runs_of(path)[1], [], path)
        self.assertEqual(mutate.runs_of("world/zone/TestAuctionMapX.cpp")[0], "world/")
        self.assertEqual(mutate.runs_of("world/zone/DressRoom.cpp")[0], "world/")


if __name__ == "__main__":
    unittest.main(verbosity=1)
