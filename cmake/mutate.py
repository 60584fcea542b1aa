#!/usr/bin/env python3
"""Plants plausible one-line faults in the client's sources, one at a time,
and tells which the tests catch: ./vorn mutate.

Each fault is a line a developer could have written: a comparison moved
across its boundary, a condition negated, a call statement dropped, a field
or an argument swapped for another, an early return dropped. The sites are
found lexically in the code of function bodies (never in comments, strings,
preprocessor lines or declarations), drawn with a seeded generator, so a
seed draws the same faults again on the same sources.

For each fault: the file's unit is compiled in a tree of its own (a Debug
tree without sanitizers whose mutated libraries compile one source to a
unit); a fault that does not compile, or whose object code is the
original's (it cannot change behaviour), is drawn again. Then the test
programs of the file's folder and the end-to-end cases that reach it (the
table TESTS) run on it; the first test that fails catches it. The source is
restored after each fault, and the working tree checked to be as it was,
whatever happens: a stop (SIGINT, SIGTERM, SIGHUP) restores too, and a run
killed harder is restored from the saved original by the next.

usage: mutate.py [PATH...] [--count N] [--seed S] [--build-dir DIR] [--jobs N] [--list] [--again REPORT]
  PATH     files or folders of library sources (default: ui/screens state world net)
  --count  faults to plant (default 40)
  --seed   the draw's seed (default 1)
  --list   print the drawn faults without building anything
  --again  plant only the faults a report lists as survived, drawn again with
           its seed (the sources' lines as they were), to try them on new tests
Prints one line a fault and a summary (caught / planted per PATH), both
written to <build dir>/report.txt.
"""
import argparse
import glob
import hashlib
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# What a source's fault runs against: the first row whose prefix the path
# starts with. Each row names (program, test files): the program runs the
# cases those files define; no files is the whole program.
_E2E = "tests/e2e/"
SCREEN_ROADS = {
    "achievement": ["AchievementScreensRoadTest.cpp"],
    "arena": ["ArenaScreensRoadTest.cpp", "startup:ArenaCostPromptRoadTest.cpp"],
    "auction": ["AuctionScreensRoadTest.cpp"],
    "character": ["HeroScreensRoadTest.cpp", "TeamScreensRoadTest.cpp", "HeroGrowthRoadTest.cpp",
                  "DressRoomRoadTest.cpp", "FamilyRoadTest.cpp"],
    "chat": ["ChatScreensRoadTest.cpp"],
    "collection": ["CollectionRoadTest.cpp"],
    "craft": ["CraftPetRoadTest.cpp", "CraftScreensRoadTest.cpp", "ItemSearchRoadTest.cpp"],
    "death": ["DeathPenaltyRoadTest.cpp", "SystemWindowsRoadTest.cpp"],
    "draw": ["DrawRoadTest.cpp"],
    "dungeon": ["DungeonRoadTest.cpp", "TowerSweepRoadTest.cpp"],
    "event": ["EventScreensRoadTest.cpp", "ChoiceBoxRoadTest.cpp"],
    "expedition": ["ExpeditionMarketRoadTest.cpp"],
    "guild": ["GuildScreensRoadTest.cpp"],
    "guildbattle": ["GuildBattleInstanceTest.cpp", "GuildScreensRoadTest.cpp"],
    "items": ["ItemScreensRoadTest.cpp", "ItemSearchRoadTest.cpp", "ChoiceBoxRoadTest.cpp"],
    "jukebox": ["JukeBoxRoadTest.cpp"],
    "mail": ["MailScreensRoadTest.cpp", "MailClaimRoadTest.cpp"],
    "map": ["MapScreensRoadTest.cpp"],
    "mission": ["QuestScreensRoadTest.cpp"],
    "options": ["OptionsRoadTest.cpp"],
    "outlaw": ["OutlawScreensRoadTest.cpp"],
    "party": ["PartyScreensRoadTest.cpp", "DungeonRoadTest.cpp"],
    "pet": ["CraftPetRoadTest.cpp", "TowerSweepRoadTest.cpp"],
    "pioneer": ["PioneerScreensRoadTest.cpp"],
    "quest": ["QuestScreensRoadTest.cpp", "TutorialOpeningsRoadTest.cpp"],
    "ranking": ["RankingScreensRoadTest.cpp"],
    "scouting": ["ScoutScreensRoadTest.cpp"],
    "shop": ["ShopScreensRoadTest.cpp", "DrawRoadTest.cpp"],
}
# the unit tests of a screen folder that has none of its own
SCREEN_UNITS = {"mission": "quest"}


def _screen_row(feature):
    unit = SCREEN_UNITS.get(feature, feature)
    runs = [("screens_tests", [f"tests/ui/screens/{unit}/**/*.cpp"])]
    for road in SCREEN_ROADS.get(feature, []):
        program, _, name = road.rpartition(":")
        runs.append((f"e2e_{program or 'world'}_tests", [_E2E + name]))
    return (f"ui/screens/{feature}/", runs)


# Widgets a screen folder keeps for the windows of another folder: their
# faults also run the tests of those windows.
SHARED_WIDGETS = {
    "ui/screens/character/growth/CharacterInfoWidgets.cpp": [
        ("startup_tests", ["tests/startup/CharacterInfoTest.cpp", "tests/startup/StartTeamTest.cpp"])],
}


def _shared_row(path, users):
    return (path, _screen_row(path.split("/")[2])[1] + users)


TESTS = [_shared_row(p, users) for p, users in sorted(SHARED_WIDGETS.items())] + [
    _screen_row(f) for f in sorted(set(SCREEN_ROADS) | set(SCREEN_UNITS))] + [
    # the developer builds' market test panel and its map: no player's route
    ("ui/screens/tests/", []),
    ("world/zone/TestAuctionMap.cpp", []),
    ("ui/screens/", [("screens_tests", [])]),
    ("ui/hud/", [("hud_tests", []), ("e2e_world_tests", [_E2E + "Field*Test.cpp", _E2E + "WorldRoadTest.cpp"])]),
    ("ui/", [("ui_tests", [])]),
    ("state/models/", [("state_models_tests", [])]),
    # the pawns' state shows first on the HUD's plates and bars
    ("state/", [("state_tests", []), ("state_models_tests", []), ("hud_tests", [])]),
    # the seams the state calls: their callers' roads read what they answer
    ("world/manager/WorldSeams.cpp", [("world_tests", []), ("e2e_world_tests", [
        _E2E + "WorldRoadTest.cpp", _E2E + "FieldLoopbackTest.cpp", _E2E + "SeamCallsRoadTest.cpp"])]),
    ("world/", [("world_tests", []), ("e2e_world_tests", [_E2E + "WorldRoadTest.cpp", _E2E + "FieldLoopbackTest.cpp"])]),
    ("net/", [("net_tests", [])]),
    ("pawns/", [("pawns_tests", [])]),
    ("presentation/", [("presentation_tests", [])]),
    ("shell/", [("shell_tests", [])]),
    ("tables/", [("tables_tests", [])]),
    ("startup/", [("startup_tests", []), ("e2e_startup_tests", [_E2E + "StartupRoadTest.cpp"])]),
]

DEFAULT_PATHS = ["ui/screens", "state", "world", "net"]

# ---------------------------------------------------------------- the lexer


def code_lines(text):
    """The text's lines with comments blanked and the insides of string and
    character literals replaced by '_', each line as long as its original,
    and whether each line belongs to a preprocessor directive."""
    out = []
    pre = []
    i, n = 0, len(text)
    state = "code"
    raw_end = ""
    line = []
    line_pre = False
    at_line_start = True
    continued = False
    while i < n:
        c = text[i]
        if c == "\n":
            if state == "line_comment":
                state = "code"
            ended_with_backslash = bool(line) and text[i - 1] == "\\"
            out.append("".join(line))
            pre.append(line_pre)
            line = []
            continued = line_pre and ended_with_backslash
            line_pre = continued
            at_line_start = True
            i += 1
            continue
        if state == "code":
            if at_line_start and not c.isspace():
                at_line_start = False
                if c == "#":
                    line_pre = True
            if text.startswith("//", i):
                state = "line_comment"
                line.append("  ")
                i += 2
                continue
            if text.startswith("/*", i):
                state = "block_comment"
                line.append("  ")
                i += 2
                continue
            if c == '"':
                m = re.search(r"(?:\b|^)(?:u8|[uUL])?R$", text[max(0, i - 3):i])
                if m and (i - len(m.group(0)) == 0 or not (text[i - len(m.group(0)) - 1].isalnum()
                                                            or text[i - len(m.group(0)) - 1] == "_")):
                    paren = text.find("(", i)
                    raw_end = ")" + text[i + 1:paren] + '"'
                    line.append('"' + "_" * (paren - i))
                    i = paren + 1
                    state = "raw"
                    continue
                state = "string"
                line.append('"')
                i += 1
                continue
            if c == "'":
                j = i
                while j > 0 and (text[j - 1].isalnum() or text[j - 1] == "_"):
                    j -= 1
                if j < i and text[j].isdigit():  # a digit separator
                    line.append(c)
                    i += 1
                    continue
                state = "char"
                line.append("'")
                i += 1
                continue
            line.append(c)
            i += 1
            continue
        if state == "line_comment":
            line.append(" ")
            i += 1
            continue
        if state == "block_comment":
            if text.startswith("*/", i):
                state = "code"
                line.append("  ")
                i += 2
            else:
                line.append(" ")
                i += 1
            continue
        if state in ("string", "char"):
            quote = '"' if state == "string" else "'"
            if c == "\\" and i + 1 < n and text[i + 1] != "\n":
                line.append("__")
                i += 2
                continue
            if c == quote:
                state = "code"
                line.append(quote)
            else:
                line.append("_")
            i += 1
            continue
        if state == "raw":
            if text.startswith(raw_end, i):
                line.append("_" * (len(raw_end) - 1) + '"')
                i += len(raw_end)
                state = "code"
            else:
                line.append("_")
                i += 1
            continue
    if line or (text and not text.endswith("\n")):
        out.append("".join(line))
        pre.append(line_pre)
    return out, pre


def strip_parens(text):
    """The text with what balanced parentheses hold left out."""
    depth = 0
    kept = []
    for c in text:
        if c == "(":
            depth += 1
            if depth == 1:
                kept.append("(")
            continue
        if c == ")":
            depth = max(0, depth - 1)
            if depth == 0:
                kept.append(")")
            continue
        if depth == 0:
            kept.append(c)
    return "".join(kept)


def _brace_kind(outer, prefix):
    if outer in ("func", "block"):
        return "block"
    flat = strip_parens(prefix).strip()
    if re.search(r"\bnamespace\b", flat) or re.match(r'extern\s+"', prefix.strip()):
        return "ns"
    if re.search(r"\b(class|struct|union|enum)\b", flat) and ")" not in flat:
        return "class"
    if re.search(r"(?<![=!<>])=(?!=)", flat) or flat.endswith(",") or not flat:
        return "init"
    if ")" in flat:
        return "func"
    return "init"


def body_lines(code, pre):
    """For each line, whether it begins inside a function body."""
    stack = ["ns"]
    prefix = []
    inside = []
    for text, is_pre in zip(code, pre):
        inside.append(stack[-1] in ("func", "block"))
        if is_pre:
            continue
        for c in text:
            if c == "{":
                stack.append(_brace_kind(stack[-1], "".join(prefix)))
                prefix = []
            elif c == "}":
                if len(stack) > 1:
                    stack.pop()
                prefix = []
            elif c == ";":
                prefix = []
            else:
                prefix.append(c)
        prefix.append(" ")
    return inside


# ------------------------------------------------------------ the operators


def matching_paren(code, start):
    """The index of the ')' closing the '(' at start, or -1 on this line."""
    depth = 0
    for i in range(start, len(code)):
        if code[i] == "(":
            depth += 1
        elif code[i] == ")":
            depth -= 1
            if depth == 0:
                return i
    return -1


def top_level_commas(code, start, end):
    """The commas of code[start:end] outside nested brackets."""
    depth = 0
    commas = []
    for i in range(start, end):
        c = code[i]
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif c == "<" and code[i - 1:i] != " " and re.match(r"[\w:]", code[i - 1:i] or " "):
            # a template's argument list, written without spaces
            depth += 1
        elif c == ">" and depth > 0 and code[i - 1:i] != " " and code[i - 1:i] != "-":
            depth -= 1
        elif c == "," and depth == 0:
            commas.append(i)
    return commas


KEYWORDS = {"return", "co_return", "co_yield", "if", "else", "for", "while", "do", "switch", "case", "default",
            "delete", "throw", "new", "goto", "using", "typedef", "static_assert", "const", "constexpr", "auto",
            "static", "break", "continue", "sizeof", "decltype", "template", "typename", "assert"}
# the developer's log: its lines reach neither the player nor a peer
LOG_SINK = re.compile(r"(^|::)(MyDebug|NetDebug|NetLog|Log)::\w+$")


def is_log_call(callee, log_helpers=()):
    """Whether calling the callee only writes the developer's log: a log
    sink, or a function of the file whose whole body is one such call."""
    return bool(LOG_SINK.search(callee)) or callee in log_helpers


def closing(text, start, opener="(", closer=")"):
    """The index of the bracket closing the one at start, or -1."""
    depth = 0
    for i in range(start, len(text)):
        if text[i] == opener:
            depth += 1
        elif text[i] == closer:
            depth -= 1
            if depth == 0:
                return i
    return -1


CALLEE = r"(?<![\w.>:~])((?:[A-Za-z_]\w*::)*[A-Za-z_]\w*)\s*\("


def only_log_calls(body, log_helpers=()):
    """Whether the statements (code) are log calls and nothing else."""
    rest = body.strip()
    if not rest:
        return False
    while rest:
        m = re.match(CALLEE, rest)
        if not m or not is_log_call(m.group(1), log_helpers):
            return False
        close = closing(rest, m.end() - 1)
        after = re.match(r"\s*;\s*", rest[close + 1:]) if close > 0 else None
        if not after:
            return False
        rest = rest[close + 1 + after.end():]
    return True


def log_helpers_of(code):
    """The free functions the code defines whose whole body is log calls;
    a name defined twice is one only if every definition is."""
    verdicts = {}
    for m in re.finditer(CALLEE, code):
        name = m.group(1)
        if "::" in name or name in KEYWORDS or name in ("catch", "switch"):
            continue
        # a definition has its return type before it; a member initialiser
        # (': _x(v) {') has not
        if not re.search(r"[\w*&>]\s*$", code[max(0, m.start() - 200):m.start()]):
            continue
        close = closing(code, m.end() - 1)
        brace = re.match(r"\s*(?:const\s*)?(?:noexcept\s*)?\{", code[close + 1:]) if close > 0 else None
        if not brace:
            continue
        open_at = close + brace.end()
        end = closing(code, open_at, "{", "}")
        if end > 0:
            verdicts.setdefault(name, []).append(only_log_calls(code[open_at + 1:end]))
    return {name for name, seen in verdicts.items() if all(seen)}


def enclosing_open(code, at):
    """The index of the innermost '(' holding code[at], or -1."""
    depth = 0
    for i in range(at - 1, -1, -1):
        if code[i] == ")":
            depth += 1
        elif code[i] == "(":
            if depth == 0:
                return i
            depth -= 1
    return -1


class LogSites:
    """Where a fault could only change the developer's log: inside the
    arguments of a log call, or in the condition of an if (without an else)
    that holds nothing but log calls."""

    CALL_IN = re.compile(r"[\w>\]]\s*\(")

    def __init__(self, code):
        self.code = code
        self.helpers = log_helpers_of(code)
        self.calls = []
        for m in re.finditer(CALLEE, code):
            if is_log_call(m.group(1), self.helpers):
                close = closing(code, m.end() - 1)
                if close > 0:
                    self.calls.append((m.end() - 1, close))
        self.guards = []
        for m in re.finditer(r"\bif\s*\(", code):
            open_at = m.end() - 1
            close = closing(code, open_at)
            if close < 0:
                continue
            tail = code[close + 1:]
            body_at = len(tail) - len(tail.lstrip())
            if tail[body_at:body_at + 1] == "{":
                end = closing(tail, body_at, "{", "}")
                body = tail[body_at + 1:end] if end > 0 else ""
            else:
                end = tail.find(";", body_at)
                body = tail[body_at:end + 1] if end > 0 else ""
            if end > 0 and only_log_calls(body, self.helpers) and not re.match(r"\s*else\b", tail[end + 1:]):
                self.guards.append((open_at, close))

    def why(self, kind, start, end):
        """Why a fault at code[start:end] cannot change what a player or a
        peer sees, or None."""
        if kind in ("boundary", "equality", "field", "argument"):
            for open_at, close in self.calls:
                if open_at < start and end <= close:
                    # a swapped call's own arguments must be the log's
                    if kind != "argument" or enclosing_open(self.code, start + 1) == open_at:
                        return "only the developer's log"
        if kind in ("negation", "boundary", "equality", "field"):
            for open_at, close in self.guards:
                if open_at <= start and end <= close + 1:
                    # the condition evaluated as before, only its outcome moved
                    if kind == "negation" or not self.CALL_IN.search(self.code[open_at + 1:close]):
                        return "only whether the developer's log is written"
        return None


def call_statement(code, log_helpers=()):
    """Whether the code (one statement) is a call whose result is dropped:
    'a.b(c);', 'co_await f(x);'; not a declaration, an assignment, a log."""
    s = code.strip()
    if not s.endswith(");"):
        return False
    body = s[:-1]
    if body.startswith("co_await "):
        body = body[len("co_await "):].lstrip()
    first = body.find("(")
    if first <= 0 or matching_paren(body, first) < 0:
        return False
    callee = body[:first].strip()
    if not re.fullmatch(r"[A-Za-z_]\w*(?:(?:::|\.|->)[A-Za-z_~]\w*)*(?:<[\w:<>, *&]*>)?", callee):
        return False
    if callee.split("::")[0].split(".")[0].split("->")[0] in KEYWORDS:
        return False
    if is_log_call(re.sub(r"<.*>$", "", callee), log_helpers):
        return False
    flat = strip_parens(body)
    if re.search(r"(?<![=!<>])=(?!=)|\?", flat):
        return False
    # the whole statement one call chain, its parentheses closed on the line
    if body.count("(") != body.count(")") or not flat.endswith(")"):
        return False
    return True


def condition_span(code, keyword_at):
    """(open, close) of the parentheses after 'if'/'while' at keyword_at."""
    open_at = code.find("(", keyword_at)
    if open_at < 0 or code[keyword_at:open_at].strip() not in ("if", "while"):
        return None
    close_at = matching_paren(code, open_at)
    if close_at < 0:
        return None
    return open_at, close_at


DECLARED = re.compile(r"^\s*(const\s+)?[\w:<>]+(\s*[*&]+\s*|\s+)[\w]+\s*(=|:|\{)")
PREV_ENDS_STATEMENT = re.compile(r"([;{}:]|\)|\belse)\s*$")


class Mutant:
    __slots__ = ("path", "line", "kind", "before", "after", "what", "probe", "equivalent")

    def __init__(self, path, line, kind, before, after, what, probe=None):
        self.path, self.line, self.kind, self.before, self.after, self.what = path, line, kind, before, after, what
        # the original line made to compile only when the fault cannot change
        # behaviour, or None
        self.probe = probe
        # why the fault cannot change behaviour, seen without building, or None
        self.equivalent = None

    def key(self):
        return (self.path, self.line, self.after)

    def __repr__(self):
        return f"{self.path}:{self.line + 1}: {self.what}"


def _replace(raw, start, end, text):
    return raw[:start] + text + raw[end:]


def _prev_code(code, index):
    for j in range(index - 1, -1, -1):
        if code[j].strip():
            return code[j]
    return ""


def boundary_mutants(raw, code):
    swaps = {"<": "<=", "<=": "<", ">": ">=", ">=": ">"}
    for m in re.finditer(r"(?<=[\w)\]]) (<=|>=|<|>) (?=[\w(!*&.:-])", code):
        op = m.group(1)
        yield m.start(1), m.end(1), swaps[op], f"'{op}' made '{swaps[op]}'"


def equality_mutants(raw, code):
    for m in re.finditer(r"(?<=[\w)\]]) (==|!=) (?=[\w(!*&.:-])", code):
        op = m.group(1)
        other = "!=" if op == "==" else "=="
        yield m.start(1), m.end(1), other, f"'{op}' made '{other}'"


def negation_mutants(raw, code):
    for m in re.finditer(r"\b(if|while)\s*\(", code):
        span = condition_span(code, m.start())
        if not span:
            continue
        open_at, close_at = span
        inner = code[open_at + 1:close_at]
        if ";" in inner or DECLARED.match(inner) or inner.strip().startswith("constexpr"):
            continue
        if re.search(r"\bconstexpr\b", code[m.start():open_at]):
            continue
        negated = re.fullmatch(r"!([A-Za-z_][\w.>:-]*)", inner.strip())
        if negated and "-" not in negated.group(1).replace("->", ""):
            # 'if (!ready)' read as 'if (ready)'
            at = open_at + 1 + inner.index("!")
            yield at, at + 1, "", f"{m.group(1)} condition negated"
        else:
            yield open_at + 1, close_at, "!(" + raw[open_at + 1:close_at] + ")", f"{m.group(1)} condition negated"


def call_mutants(raw, code, prev, log_helpers=()):
    s = code.strip()
    indent = len(code) - len(code.lstrip())
    if call_statement(s, log_helpers) and PREV_ENDS_STATEMENT.search(prev):
        name = s.split("(")[0].replace("co_await ", "").strip()
        yield indent, len(code.rstrip()), "{}", f"call dropped: {name}(...)"
        return
    # the statement of a one-line 'if (...) call(...);' or 'else call(...);'
    m = re.match(r"\s*(?:\}\s*)?(?:else\s+)?if\s*\(", code)
    if m:
        span = condition_span(code, code.index("if", m.start()))
        if not span:
            return
        rest_at = span[1] + 1
    else:
        m = re.match(r"\s*(?:\}\s*)?else\s+", code)
        if not m:
            return
        rest_at = m.end()
    rest = code[rest_at:]
    if call_statement(rest, log_helpers):
        start = rest_at + len(rest) - len(rest.lstrip())
        name = rest.strip().split("(")[0].replace("co_await ", "").strip()
        yield start, len(code.rstrip()), "{}", f"call dropped: {name}(...)"


def return_mutants(raw, code, prev, following):
    s = code.strip()
    if re.fullmatch(r"(co_)?return\b[^;]*;", s):
        # alone in the braces of an if
        if re.search(r"\bif\b.*\{\s*$", prev) and following.strip().startswith("}"):
            indent = len(code) - len(code.lstrip())
            yield indent, len(code.rstrip()), "{}", "early return dropped"
        return
    m = re.match(r"\s*(?:\}\s*)?(?:else\s+)?if\s*\(", code)
    if not m:
        return
    span = condition_span(code, code.index("if", m.start()))
    if not span:
        return
    rest = code[span[1] + 1:]
    r = re.fullmatch(r"\s*(\{\s*)?((co_)?return\b[^;]*;)(\s*\})?\s*", rest)
    if r and bool(r.group(1)) == bool(r.group(4)):
        start = span[1] + 1 + r.start(2)
        yield start, start + len(r.group(2)), "{}", "early return dropped"


MEMBER = re.compile(r"\b([A-Za-z_]\w*)(\.|->)([A-Za-z_]\w*)\b(?!\s*[(<])")


def member_names(code_text):
    """base name -> the member names it is seen with in the file."""
    seen = {}
    for m in MEMBER.finditer(code_text):
        seen.setdefault((m.group(1), m.group(2)), set()).add(m.group(3))
    return seen


def field_mutants(raw, code, members):
    for m in MEMBER.finditer(code):
        base, arrow, name = m.group(1), m.group(2), m.group(3)
        if base in ("std", "this") and arrow == ".":
            continue
        # the left of an assignment or a declaration's name: still a fault, but plant reads
        others = sorted(members.get((base, arrow), set()) - {name})
        for other in others:
            yield m.start(3), m.end(3), other, f"field swapped: {base}{arrow}{name} made {base}{arrow}{other}"


SIMPLE_ARG = re.compile(r"\s*[A-Za-z_][\w]*(?:(?:\.|->|::)[A-Za-z_]\w*)*\s*")
# std::max(a, b) and std::min(a, b) of one integer type give the same value
# either way round; only a reference kept to the result could tell them apart,
# so the call must be the whole right side of an assignment, or converted at
# once to a value.
COMMUTATIVE = ("max", "min")
ASSIGNED_FROM = re.compile(r"(?:^|[^=!<>&*])=\s*$")
CAST_TO_VALUE = re.compile(r"\bstatic_cast<[^<>&*]+>\($")


def commutative_probe(raw, code, call_at, open_at, close_at, a, b):
    """The line with the call kept and a check that compiles only when both
    (plain, side-effect free) arguments have one integer type, or None."""
    assigned = ASSIGNED_FROM.search(code[:call_at]) and code[close_at + 1:].strip() == ";"
    cast = CAST_TO_VALUE.search(code[:call_at]) and code[close_at + 1:close_at + 2] == ")"
    if not (assigned or cast):
        return None
    if assigned and re.search(r"&\s*[A-Za-z_]\w*\s*=\s*$", code[:call_at]):
        return None
    bare = "std::remove_cvref_t<decltype({})>"
    same = (f"std::is_integral_v<{bare.format(a)}> && "
            f"std::is_same_v<{bare.format(a)}, {bare.format(b)}>")
    return (raw[:call_at] + f"(static_cast<void>(sizeof(char[({same}) ? 1 : -1])), "
            + raw[call_at:close_at + 1] + ")" + raw[close_at + 1:])


def argument_mutants(raw, code):
    for m in re.finditer(r"\b([A-Za-z_]\w*)\(", code):
        if m.group(1) in KEYWORDS or m.group(1) in ("if", "while", "for", "switch"):
            continue
        open_at = m.end() - 1
        close_at = matching_paren(code, open_at)
        if close_at < 0:
            continue
        commas = top_level_commas(code, open_at + 1, close_at)
        bounds = [open_at] + commas + [close_at]
        args = [(bounds[k] + 1, bounds[k + 1]) for k in range(len(bounds) - 1)]
        for (a0, a1), (b0, b1) in zip(args, args[1:]):
            a, b = code[a0:a1], code[b0:b1]
            if not (SIMPLE_ARG.fullmatch(a) and SIMPLE_ARG.fullmatch(b)) or a.strip() == b.strip():
                continue
            ra, rb = raw[a0:a1], raw[b0:b1]
            swapped = rb.strip().join(ra.split(ra.strip(), 1)) + "," + ra.strip().join(rb.split(rb.strip(), 1))
            probe = None
            if m.group(1) in COMMUTATIVE and len(args) == 2 and code[:m.start()].endswith("std::"):
                probe = commutative_probe(raw, code, m.start() - 5, open_at, close_at, ra.strip(), rb.strip())
            yield a0, b1, swapped, f"arguments swapped: {m.group(1)}({a.strip()}, {b.strip()})", probe


# A container's capacity: what it holds, and so what anyone sees, is the same
# without the call (the lower-case names here are only ever containers').
CAPACITY_CALL = re.compile(r"call dropped: \S*(\.|->)(reserve|shrink_to_fit)\(\.\.\.\)")


def capacity_only(kind, what):
    """Why a dropped call cannot change what a player or a peer sees, or None."""
    if kind == "call" and CAPACITY_CALL.fullmatch(what):
        return "only a container's capacity"
    return None


OPERATORS = ("boundary", "negation", "equality", "call", "return", "field", "argument")


def mutants_of(path, text):
    """Every fault the lexer finds in the text, by operator: {kind: [Mutant]}."""
    raw_lines = text.split("\n")
    code, pre = code_lines(text)
    code += [""] * (len(raw_lines) - len(code))
    pre += [False] * (len(raw_lines) - len(pre))
    inside = body_lines(code, pre)
    members = member_names("\n".join(c for c, p in zip(code, pre) if not p))
    joined = "\n".join(" " * len(c) if p else c for c, p in zip(code, pre))
    logs = LogSites(joined)
    offsets = [0]
    for c in code:
        offsets.append(offsets[-1] + len(c) + 1)
    found = {k: [] for k in OPERATORS}
    for i, (raw, c) in enumerate(zip(raw_lines, code)):
        if pre[i] or not inside[i] or not c.strip():
            continue
        stripped = c.strip()
        if re.match(r"(static_assert|assert)\s*\(", stripped) or stripped.startswith(("case ", "default:")):
            continue
        prev = _prev_code(code, i)
        following = next((code[j] for j in range(i + 1, len(code)) if code[j].strip()), "")
        produced = {
            "boundary": boundary_mutants(raw, c),
            "equality": equality_mutants(raw, c),
            "negation": negation_mutants(raw, c),
            "call": call_mutants(raw, c, prev, logs.helpers),
            "return": return_mutants(raw, c, prev, following),
            "field": field_mutants(raw, c, members),
            "argument": argument_mutants(raw, c),
        }
        for kind, edits in produced.items():
            for start, end, text_in, what, *probe in edits:
                after = _replace(raw, start, end, text_in)
                if after != raw:
                    mutant = Mutant(path, i, kind, raw, after, what, *probe)
                    mutant.equivalent = logs.why(kind, offsets[i] + start, offsets[i] + end) or capacity_only(kind, what)
                    found[kind].append(mutant)
    return found


def draw(files, count, seed, read=None, exclude=()):
    """Yields faults drawn with the seed: a file, then an operator the file
    has sites for, then a site; never the same fault twice. The caller takes
    as many as it needs (a fault that does not compile is drawn again)."""
    read = read or (lambda p: open(os.path.join(TOP, p), encoding="utf-8").read())
    rng = random.Random(seed)
    cache = {}
    used = set(exclude)
    files = sorted(files)
    misses = 0
    while files and misses < 1000:
        path = rng.choice(files)
        if path not in cache:
            cache[path] = mutants_of(path, read(path))
        kinds = [k for k in OPERATORS if any(m.key() not in used for m in cache[path][k])]
        if not kinds:
            misses += 1
            continue
        kind = rng.choice(kinds)
        mutant = rng.choice([m for m in cache[path][kind] if m.key() not in used])
        used.add(mutant.key())
        misses = 0
        yield mutant


# --------------------------------------------------------------- the runner


class Stopped(Exception):
    pass


def git(*args, check=True):
    return subprocess.run(["git", *args], cwd=TOP, capture_output=True, text=True, check=check).stdout


class Planter:
    """Writes a fault into a source and puts the original back; the original
    is saved in the build tree first, so a run killed between the two is
    mended by the next (restore_saved)."""

    def __init__(self, build):
        self.saved_dir = os.path.join(build, "mutate-original")
        self.manifest = os.path.join(self.saved_dir, "manifest.json")
        self.current = None

    def restore_saved(self):
        if not os.path.exists(self.manifest):
            return None
        with open(self.manifest) as f:
            saved = json.load(f)
        with open(os.path.join(self.saved_dir, "original"), "rb") as f:
            original = f.read()
        if hashlib.sha256(original).hexdigest() != saved["sha256"]:
            sys.exit(f"mutate: the saved original of {saved['path']} is damaged; see {self.saved_dir}")
        self._write(saved["path"], original)
        shutil.rmtree(self.saved_dir)
        return saved["path"]

    def plant(self, mutant):
        path = os.path.join(TOP, mutant.path)
        with open(path, "rb") as f:
            original = f.read()
        os.makedirs(self.saved_dir, exist_ok=True)
        self._write_file(os.path.join(self.saved_dir, "original"), original)
        self._write_file(self.manifest, json.dumps(
            {"path": mutant.path, "sha256": hashlib.sha256(original).hexdigest()}).encode())
        self.current = (mutant.path, original)
        lines = original.decode("utf-8").split("\n")
        if lines[mutant.line] != mutant.before:
            raise RuntimeError(f"{mutant.path}:{mutant.line + 1} changed under the run")
        lines[mutant.line] = mutant.after
        self._write(mutant.path, "\n".join(lines).encode("utf-8"))

    def restore(self):
        if self.current:
            path, original = self.current
            self._write(path, original)
            self.current = None
            shutil.rmtree(self.saved_dir, ignore_errors=True)

    @staticmethod
    def _write_file(path, data):
        with open(path + ".tmp", "wb") as f:
            f.write(data)
            f.flush()
            os.fsync(f.fileno())
        os.replace(path + ".tmp", path)

    def _write(self, rel, data):
        # in place, so the file keeps its inode and mode
        with open(os.path.join(TOP, rel), "r+b") as f:
            f.write(data)
            f.truncate()
            f.flush()
            os.fsync(f.fileno())


class Runner:
    """Children in process groups of their own, ended with the run."""

    def __init__(self):
        self.children = set()

    def start(self, args, **kw):
        p = subprocess.Popen(args, start_new_session=True, **kw)
        self.children.add(p)
        return p

    def kill(self, p):
        try:
            os.killpg(p.pid, signal.SIGKILL)
        except (ProcessLookupError, PermissionError):
            pass
        p.wait()
        self.children.discard(p)

    def kill_all(self):
        for p in list(self.children):
            self.kill(p)

    def run(self, args, timeout=None, **kw):
        p = self.start(args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, **kw)
        try:
            out, _ = p.communicate(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.kill(p)
            return None, ""
        self.children.discard(p)
        return p.returncode, out


def test_names(files):
    """The gtest filter of the cases the files define."""
    names = []
    for pattern in files:
        for path in sorted(glob.glob(os.path.join(TOP, pattern), recursive=True)):
            with open(path, encoding="utf-8") as f:
                text = f.read()
            for m in re.finditer(r"^\s*(TEST|TEST_F|TEST_P)\(\s*(\w+)\s*,\s*(\w+)\s*\)", text, re.M):
                kind, suite, case = m.groups()
                names.append(f"*/{suite}.{case}/*" if kind == "TEST_P" else f"{suite}.{case}")
    return names


def runs_of(path):
    for prefix, runs in TESTS:
        if path.startswith(prefix):
            return prefix, runs
    return None, []


def test_runs(path):
    """(program, gtest filter names) of each run of the path's row; no names
    is the whole program, and a row's files that define no case run nothing."""
    for program, files in runs_of(path)[1]:
        names = test_names(files) if files else []
        if not files or names:
            yield program, tuple(names)


class Session:
    def __init__(self, args):
        self.args = args
        self.build = os.path.abspath(os.path.join(TOP, args.build_dir))
        self.runner = Runner()
        self.planter = Planter(self.build)
        self.programs = {}
        # (program, names) -> the time limit of a mutant's run, or None when
        # the run fails unmutated
        self.baseline = {}
        self.report_lines = []
        self.redrawn = []
        self.clean_status = ""

    # -- the tree

    def configure(self, libs=()):
        flags = ["-DCMAKE_BUILD_TYPE=Debug", "-DVORN_BENCH=OFF", "-DVORN_DEBUG_INFO=lines"]
        if shutil.which("clang++") and shutil.which("clang"):
            flags += ["-DCMAKE_C_COMPILER=clang", "-DCMAKE_CXX_COMPILER=clang++"]
        flags += [f"-DVORN_UNITY_LIBS_BATCH_{lib}=1" for lib in sorted(libs)]
        if os.path.exists(os.path.join(self.build, "build.ninja")) and not libs:
            return
        code, out = self.runner.run(["cmake", "-S", TOP, "-B", self.build, "-G", "Ninja", *flags])
        if code != 0:
            sys.exit("mutate: configuring the tree failed:\n" + out[-3000:])

    def units(self):
        """source path (relative) -> (object, library) of the unit compiling it."""
        with open(os.path.join(self.build, "compile_commands.json")) as f:
            commands = json.load(f)
        found = {}
        for entry in commands:
            unit = entry["file"]
            output = entry.get("output") or re.search(r"-o (\S+)", entry["command"]).group(1)
            lib = re.search(r"CMakeFiles/([^/]+)\.dir/", output)
            lib = lib.group(1) if lib else None
            sources = [unit]
            if "/Unity/unity_" in unit and os.path.exists(unit):
                with open(unit) as f:
                    sources = re.findall(r'^#include "([^"]+)"', f.read(), re.M)
            for src in sources:
                if src.startswith(TOP + "/"):
                    found.setdefault(os.path.relpath(src, TOP), []).append((output, lib, len(sources)))
        return found

    def ninja(self, targets, timeout=3600):
        code, out = self.runner.run(["ninja", "-C", self.build, "-j", str(self.args.jobs), *targets],
                                    timeout=timeout)
        with open(os.path.join(self.build, "mutate-build.log"), "a") as f:
            f.write(out)
        return code == 0, out

    def program(self, name):
        if name not in self.programs:
            hits = [p for p in glob.glob(os.path.join(self.build, "tests", "**", name), recursive=True)
                    if os.access(p, os.X_OK) and os.path.isfile(p)]
            self.programs[name] = hits[0] if hits else None
        return self.programs[name]

    # -- the tests

    def run_tests(self, program, names, timeout):
        """(failed test or None, seconds): the program's cases sharded over the
        jobs; the first failure ends the others."""
        binary = self.program(program)
        if not binary:
            return f"{program} (not built)", 0.0
        flt = ":".join(names) if names else "*"
        shards = max(1, self.args.jobs)
        start = time.time()
        procs = []
        logs = []
        for index in range(shards):
            log = tempfile.TemporaryFile(mode="w+")
            env = dict(os.environ, GTEST_TOTAL_SHARDS=str(shards), GTEST_SHARD_INDEX=str(index))
            procs.append(self.runner.start([binary, f"--gtest_filter={flt}", "--gtest_fail_fast",
                                            ], cwd=os.path.dirname(binary), env=env,
                                           stdout=log, stderr=subprocess.STDOUT))
            logs.append(log)
        failure = None
        try:
            pending = set(range(shards))
            while pending and failure is None:
                time.sleep(0.2)
                if time.time() - start > timeout:
                    failure = f"{program} (timed out after {timeout:.0f} s)"
                    break
                for index in list(pending):
                    code = procs[index].poll()
                    if code is None:
                        continue
                    pending.discard(index)
                    self.runner.children.discard(procs[index])
                    if code != 0:
                        failure = f"{program} {self._failed_case(logs[index], code)}"
                        break
        finally:
            for p in procs:
                if p.poll() is None:
                    self.runner.kill(p)
                self.runner.children.discard(p)
            for log in logs:
                log.close()
        return failure, time.time() - start

    @staticmethod
    def _failed_case(log, code):
        log.seek(0)
        text = log.read()
        failed = re.findall(r"^\[  FAILED  \] (\S+)", text, re.M)
        if failed:
            return failed[0]
        started = re.findall(r"^\[ RUN      \] (\S+)", text, re.M)
        where = started[-1] if started else "start-up"
        return f"{where} (exit {code})" if code > 0 else f"{where} (signal {-code})"

    def run_baseline(self, program, names):
        """The run unmutated must pass, else it is left out; its time bounds
        the mutants' runs."""
        failure, seconds = self.run_tests(program, names, timeout=1800)
        if failure:
            self.say(f"note      {program}: fails unmutated ({failure}); its runs are left out")
            self.baseline[(program, names)] = None
        else:
            self.baseline[(program, names)] = max(120.0, 5 * seconds)

    # -- the faults

    def compiles_differently(self, mutant, unit):
        """None when the fault builds to other code, else why it is drawn again."""
        obj = unit[0]
        ok, out = self.ninja([obj])
        if not ok:
            raise RuntimeError(f"the unmutated {mutant.path} does not build:\n{out[-3000:]}")
        before = self._code_of(obj)
        self.planter.plant(mutant)
        ok, _ = self.ninja([obj])
        if not ok:
            return "does not compile"
        if self._code_of(obj) == before:
            return "same object code"
        if mutant.probe is not None:
            # The check compiles only where the swap cannot change a value.
            self.planter.restore()
            self.planter.plant(Mutant(mutant.path, mutant.line, mutant.kind, mutant.before, mutant.probe, "probe"))
            ok, _ = self.ninja([obj])
            self.planter.restore()
            if ok:
                return "same value: a commutative call on one integer type"
            self.planter.plant(mutant)
        return None

    def _code_of(self, obj):
        path = os.path.join(self.build, obj)
        with tempfile.NamedTemporaryFile(suffix=".o") as stripped:
            subprocess.run(["objcopy", "--strip-debug", "--remove-section=.comment",
                            "--remove-section=.llvm_addrsig", path, stripped.name], check=True)
            with open(stripped.name, "rb") as f:
                return hashlib.sha256(f.read()).hexdigest()

    def try_mutant(self, mutant, units):
        """(outcome, by, seconds), or None when it is drawn again."""
        start = time.time()
        unit_list = units.get(mutant.path)
        runs = runs_of(mutant.path)[1]
        if not unit_list or not runs:
            return None
        if mutant.equivalent:
            self.redrawn.append((mutant, mutant.equivalent))
            return None
        try:
            why = self.compiles_differently(mutant, unit_list[0])
            if why:
                self.redrawn.append((mutant, why))
                return None
            ok, _ = self.ninja(sorted({p for p, _ in runs}))
            if not ok:
                self.redrawn.append((mutant, "does not link"))
                return None
            by = None
            for program, names in test_runs(mutant.path):
                limit = self.baseline.get((program, names))
                if limit is None:
                    continue
                by, _ = self.run_tests(program, names, limit)
                if by:
                    break
            return ("caught" if by else "survived"), by, time.time() - start
        finally:
            self.restore_and_check()

    def restore_and_check(self):
        self.planter.restore()
        status = git("status", "--porcelain")
        if status != self.clean_status:
            raise RuntimeError("the working tree is not as it was after restoring:\n" + status)

    def prepare_baselines(self, mutant):
        """Builds the unmutated programs of the fault's runs and runs them once."""
        todo = [run for run in test_runs(mutant.path) if run not in self.baseline]
        if not todo:
            return
        print(f"mutate: building and running unmutated {' '.join(sorted({p for p, _ in todo}))} "
              f"(the build's output in {self.args.build_dir}/mutate-build.log)", flush=True)
        ok, out = self.ninja(sorted({p for p, _ in todo}))
        if not ok:
            raise RuntimeError("the unmutated programs do not build:\n" + out[-3000:])
        for program, names in todo:
            self.run_baseline(program, names)

    # -- the report

    def say(self, line):
        print(line, flush=True)
        self.report_lines.append(line)
        try:
            with open(os.path.join(self.build, "report.txt"), "w") as f:
                f.write("\n".join(self.report_lines) + "\n")
        except OSError as e:
            print(f"mutate: cannot write report.txt: {e}", file=sys.stderr)


def sources_under(paths):
    files = []
    for p in paths:
        full = os.path.join(TOP, p)
        if os.path.isfile(full):
            files.append(os.path.relpath(full, TOP))
        elif os.path.isdir(full):
            for root, _, names in os.walk(full):
                files += [os.path.relpath(os.path.join(root, n), TOP) for n in names if n.endswith(".cpp")]
        else:
            sys.exit(f"mutate: no such file or folder: {p}")
    return sorted(set(files))


def folder_of(path, paths):
    for p in sorted(paths, key=len, reverse=True):
        p = os.path.normpath(p)
        if path == p or path.startswith(p.rstrip("/") + "/"):
            return p
    return os.path.dirname(path)


def result_line(state, mutant, by, seconds):
    """A fault's line of the report."""
    return (f"{state:<9} {mutant.path}:{mutant.line + 1}  {mutant.what}" + (f"  by {by}" if by else "")
            + f"  ({seconds:.0f} s)")


SURVIVED = re.compile(r"^survived\s+(\S+):(\d+)  (.+?)  \(\d+ s\)$")
REPORT_SEED = re.compile(r"^mutate: \d+ faults? in (.*), seed (-?\d+), tree ")


def survivors_of(text):
    """(seed, paths, {(path, line, what)}) of the faults a report says survived."""
    seed, paths = None, []
    keys = set()
    for line in text.splitlines():
        m = REPORT_SEED.match(line)
        if m and seed is None:
            paths, seed = m.group(1).split(), int(m.group(2))
        m = SURVIVED.match(line)
        if m:
            keys.add((m.group(1), int(m.group(2)), m.group(3)))
    return seed, paths, keys


def main(argv=None):
    parser = argparse.ArgumentParser(prog="./vorn mutate", description=__doc__.split("\n\n")[0])
    parser.add_argument("paths", nargs="*", metavar="PATH")
    parser.add_argument("--count", type=int, default=40)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--build-dir", default="build-mutate")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--again", metavar="REPORT")
    args = parser.parse_args(argv)
    if args.count < 1:
        parser.error("--count wants a positive number")
    wanted, drawn_in = None, []
    if args.again:
        try:
            with open(args.again, encoding="utf-8") as f:
                seed, drawn_in, wanted = survivors_of(f.read())
        except OSError as e:
            sys.exit(f"mutate: cannot read {args.again}: {e}")
        if seed is None:
            sys.exit(f"mutate: {args.again} names no seed")
        args.seed, args.count = seed, len(wanted)
        if not wanted:
            print(f"mutate: {args.again} lists no survivor")
            return 0
    # the draw depends on the files it draws from: those of the report again
    paths = [os.path.normpath(p) for p in (args.paths or drawn_in or DEFAULT_PATHS)]
    files = [f for f in sources_under(paths) if runs_of(f)[1]]
    if not files:
        sys.exit("mutate: no library source with tests under " + " ".join(paths))

    if args.list:
        drawn = draw(files, args.count, args.seed)
        if wanted is not None:
            drawn = (m for m in drawn if (m.path, m.line + 1, m.what) in wanted)
        for mutant in _take(drawn, args.count):
            print(f"{mutant!r}\n    - {mutant.before.strip()}\n    + {mutant.after.strip()}")
        return 0

    session = Session(args)
    os.makedirs(session.build, exist_ok=True)

    def stop(signum, _frame):
        raise Stopped(signal.Signals(signum).name)

    for s in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
        signal.signal(s, stop)

    mended = session.planter.restore_saved()
    if mended:
        print(f"mutate: restored {mended} from the run before, which was stopped with its fault planted")
    session.clean_status = git("status", "--porcelain")
    results = []
    started = time.time()
    stopped = None
    try:
        session.configure()
        units = session.units()
        libs = {u[0][1] for f in files if (u := units.get(f)) and u[0][1]}
        batched = {lib for f in files if (u := units.get(f)) and u[0][2] > 1 for lib in [u[0][1]]}
        if batched:
            print(f"mutate: configuring {args.build_dir}/ with one source to a unit in {' '.join(sorted(libs))}")
            session.configure(libs)
            units = session.units()
        if wanted is not None:
            session.say(f"mutate: again the {args.count} survivor{'s' if args.count != 1 else ''} of {args.again}")
        session.say(f"mutate: {args.count} fault{'s' if args.count != 1 else ''} in {' '.join(paths)}, seed {args.seed}, "
                    f"tree {args.build_dir}/")
        # the report's faults not drawn yet: the draw need not run out
        pending = set(wanted or ())
        for mutant in draw(files, args.count, args.seed):
            if len(results) >= args.count or (wanted is not None and not pending):
                break
            if wanted is not None:
                if (mutant.path, mutant.line + 1, mutant.what) not in pending:
                    continue
                pending.discard((mutant.path, mutant.line + 1, mutant.what))
            if not units.get(mutant.path):
                continue
            session.prepare_baselines(mutant)
            outcome = session.try_mutant(mutant, units)
            if outcome is None:
                continue
            state, by, seconds = outcome
            results.append((mutant, state, by, seconds))
            session.say(result_line(state, mutant, by, seconds))
    except Stopped as e:
        stopped = str(e)
    except (OSError, RuntimeError, subprocess.SubprocessError) as e:
        stopped = f"a failure: {e}"
    finally:
        session.runner.kill_all()
        session.restore_and_check() if session.planter.current else None
    for mutant, why in session.redrawn:
        session.say(f"redrawn   {mutant.path}:{mutant.line + 1}  {mutant.what}  ({why})")
    summarise(session, results, paths, time.time() - started, stopped)
    return 1 if stopped else 0


def _take(iterator, count):
    for _, item in zip(range(count), iterator):
        yield item


def summarise(session, results, paths, elapsed, stopped):
    by_folder = {}
    for mutant, state, _, _ in results:
        caught, planted = by_folder.get(folder_of(mutant.path, paths), (0, 0))
        by_folder[folder_of(mutant.path, paths)] = (caught + (state == "caught"), planted + 1)
    session.say("== summary (caught / planted)")
    width = max([len(f) + 1 for f in by_folder] + [14])
    for folder in sorted(by_folder):
        caught, planted = by_folder[folder]
        session.say(f"  {folder + '/':<{width}} {caught:3d} / {planted:<3d} ({100 * caught / planted:.0f} %)")
    caught = sum(c for c, _ in by_folder.values())
    planted = sum(p for _, p in by_folder.values())
    if planted:
        per = sum(s for *_, s in results) / planted
        session.say(f"  {'all':<{width}} {caught:3d} / {planted:<3d} ({100 * caught / planted:.0f} %), "
                    f"{len(session.redrawn)} drawn again, {per:.0f} s a fault, {elapsed / 60:.1f} min in all")
    if stopped:
        session.say(f"mutate: stopped by {stopped}; the source is restored")
    status = git("status", "--porcelain")
    session.say("mutate: the working tree is as it was" if status == session.clean_status
                else "mutate: THE WORKING TREE DIFFERS:\n" + status)


if __name__ == "__main__":
    sys.exit(main())
