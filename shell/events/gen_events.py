#!/usr/bin/env python3
"""Generates the event bus code from events.json.

Usage: gen_events.py <events.json> <output dir>

Writes shell/events/eEventType.h, EventForeignTypes.h, EventRecords.h,
EventManagerMembers.inc and EventManagerGenerated.cpp below the output dir.
Every event value belongs to exactly one group; the generator refuses data
where that does not hold, or where a raise writes a field its record lacks.

A raise sets its record's fields ("set": a parameter, or a value after
"=") and publishes it; "hand" leaves its
body to EventManager.cpp. "cancel" [queue, kind, key] first drops what that
queue holds back of the key; "hold" [queue, flag, kind, key, what] makes it
the held-back half of the raise named by "publish": that raise at once while
the flag is on, else held back in the queue (a key of null: none). A raise
with "declared": false is declared by EventManager.h itself.
"""
import json
import os
import sys

SCALARS = {
    "int": "int32_t", "long": "int64_t", "ulong": "uint64_t", "short": "int16_t",
    "byte": "uint8_t", "float": "float", "bool": "bool", "string": "std::string",
    "Vector2": "engine::Vector2", "Vector3": "engine::Vector3",
    "Transform": "engine::Ref<engine::Transform>", "GameObject": "engine::Ref<engine::GameObject>",
    "Action": "std::function<void()>", "Action<bool>": "std::function<void(bool)>",
    "object[]": "std::shared_ptr<std::vector<engine::Any>>",
    "List<long>": "std::shared_ptr<std::vector<int64_t>>",
    "int[]": "std::shared_ptr<std::vector<int32_t>>",
}
BY_VALUE = {"int", "long", "ulong", "short", "byte", "float", "bool", "Vector2", "Vector3"}


class Fail(Exception):
    pass


def flat(name):
    return name.replace(".", "_")


class Gen:
    def __init__(self, data):
        self.types = data["types"]
        self.groups = data["groups"]
        self.classes = data["classes"]
        self.events = data["events"]
        self.check()

    # ---- types
    def cpp(self, t):
        if t in SCALARS:
            return SCALARS[t]
        if t.startswith("Record<"):
            inner = t[len("Record<"):t.index(">")]
            rec = "std::shared_ptr<tbl::%s_Record>" % inner
            return "std::shared_ptr<std::vector<%s>>" % rec if t.endswith("[]") else rec
        if t.startswith("List<"):
            return "std::shared_ptr<std::vector<%s>>" % self.cpp(t[5:-1])
        if t in self.classes:
            return "std::shared_ptr<%s>" % t
        if "." in t and t.split(".")[0] in self.classes:
            return t.replace(".", "::")
        kind = self.types.get(t)
        if not kind:
            raise Fail("unknown type " + t)
        if kind[0] in ("enum", "own"):
            return flat(t)
        if kind[0] == "pawn":
            return "engine::Ref<%s>" % t
        if kind[0] == "shared":
            return "std::shared_ptr<%s>" % flat(t)
        if kind[0] == "message":
            return "std::shared_ptr<%s::%s>" % (kind[1], t)
        raise Fail("bad type kind " + t)

    def param(self, t):
        c = self.cpp(t)
        if t in BY_VALUE or self.types.get(t, [""])[0] in ("enum", "own") or (
                "." in t and t.split(".")[0] in self.classes):
            return c
        return "const %s&" % c

    # ---- checks
    def fields_of(self, cls):
        if cls == "cEventBase":
            return ["_eventType"]
        c = self.classes[cls]
        return self.fields_of(c["base"]) + [f for f, _ in c["fields"]]

    @staticmethod
    def record_parts(rec):
        words = rec.split()
        fresh = words[0] == "new"
        if fresh:
            words = words[1:]
        holder = words[0] if len(words) == 2 else None
        return fresh, holder, words[-1]

    def check(self):
        if [e["v"] for e in self.events] != list(range(len(self.events))):
            raise Fail("event values must run from 0 without gaps")
        names = {g[0] for g in self.groups}
        if len(names) != len(self.groups):
            raise Fail("a group is listed twice")
        holders = {}
        for e in self.events:
            if e["group"] not in names:
                raise Fail("event %d: unknown group %s" % (e["v"], e["group"]))
            if "record" not in e:
                continue
            fresh, holder, cls = self.record_parts(e["record"])
            if cls != "cEventBase" and cls not in self.classes:
                raise Fail("event %d: unknown record class %s" % (e["v"], cls))
            if holder:
                if holders.setdefault(holder, cls) != cls:
                    raise Fail("holder %s used with two classes" % holder)
            fields = self.fields_of(cls)
            for op in e.get("raise", []):
                for f, p in op.get("set", []):
                    if f not in fields:
                        raise Fail("event %d: %s has no field %s" % (e["v"], cls, f))
                    if not p.startswith("=") and p not in [n for _, n in op["params"]]:
                        raise Fail("event %d: %s has no parameter %s" % (e["v"], op["op"], p))
        self.holders = holders

    # ---- outputs
    def enum_header(self):
        o = ["// Generated from shell/events/events.json; do not edit.", "#pragma once",
             "#include <cstdint>", "#include <string_view>", "", "namespace VORN {", "",
             "enum class eEventType : int32_t {"]
        for e in self.events:
            o.append("  %s = %d," % (e["name"], e["v"]))
        o += ["};", "", "inline constexpr int32_t kEventTypeCount = %d;" % len(self.events), "",
              "// The member's name; empty for a value that is no member.",
              "std::string_view EventTypeName(eEventType type);", "", "}  // namespace VORN", ""]
        return "\n".join(o)

    def foreign_header(self):
        o = ["// Generated from shell/events/events.json; do not edit.",
             "// Types of other layers that event records refer to, declared without",
             "// their definitions. Enumerations are opaque: their owners define them",
             "// with the same name and underlying type. A nested type of another class",
             "// is declared at namespace level as Owner_Nested; the owner names it",
             "// with an alias.",
             "#pragma once", "#include <cstdint>", "", "namespace VORN {"]
        for t, kind in sorted(self.types.items()):
            if kind[0] == "enum":
                o.append("enum class %s : %s;" % (flat(t), kind[1]))
            elif kind[0] in ("pawn", "shared"):
                o.append("class %s;" % flat(t))
        o.append("namespace tbl {")
        recs = set()
        for c in self.classes.values():
            for _, t in c["fields"]:
                if t.startswith("Record<"):
                    recs.add(t[len("Record<"):t.index(">")])
        for r in sorted(recs):
            o.append("struct %s_Record;" % r)
        o.append("}  // namespace tbl")
        by_ns = {}
        for t, kind in sorted(self.types.items()):
            if kind[0] == "message":
                by_ns.setdefault(kind[1], []).append(t)
        for ns, ts in sorted(by_ns.items()):
            o.append("namespace %s {" % ns)
            for t in ts:
                o.append("struct %s;" % t)
            o.append("}  // namespace %s" % ns)
        o += ["}  // namespace VORN", ""]
        return "\n".join(o)

    def class_order(self):
        done, order = {"cEventBase"}, []

        def visit(n):
            if n in done:
                return
            visit(self.classes[n]["base"])
            for _, t in self.classes[n]["fields"]:
                if t in self.classes:
                    visit(t)
            done.add(n)
            order.append(n)
        for n in self.classes:
            visit(n)
        return order

    def records_header(self):
        o = ["// Generated from shell/events/events.json; do not edit.",
             "// Event records: plain classes on cEventBase whose fields start at zero,",
             "// false or none. A record refers to what the raise handed it; it owns",
             "// nothing but copies of value types.",
             "#pragma once", "#include <cstdint>", "#include <functional>", "#include <memory>",
             "#include <string>", "#include <vector>", "",
             '#include "engine/Any.h"', '#include "engine/GameObject.h"', '#include "engine/Ref.h"',
             '#include "engine/Transform.h"', '#include "engine/math/Vector2.h"',
             '#include "engine/math/Vector3.h"', '#include "shell/events/EventBase.h"',
             '#include "shell/events/EventForeignTypes.h"', "", "namespace VORN {", ""]
        for n in self.class_order():
            c = self.classes[n]
            o.append("class %s : public %s {" % (n, c["base"]))
            o.append(" public:")
            for en, members in c.get("enums", {}).items():
                o.append("  enum class %s : int32_t {" % en)
                for m, v in members:
                    o.append("    %s = %d," % (m, v))
                o.append("  };")
            for f, t in c["fields"]:
                o.append("  %s %s{};" % (self.cpp(t), f))
            for line in c.get("methods", []):
                o.append("  " + line)
            o.append("};")
            o.append("")
        o += ["}  // namespace VORN", ""]
        return "\n".join(o)

    def ops(self):
        seen = set()
        for e in self.events:
            for op in e.get("raise", []):
                sig = (op["op"], tuple(t for t, _ in op["params"]))
                if sig in seen:
                    raise Fail("operation %s declared twice" % op["op"])
                seen.add(sig)
                yield e, op

    @staticmethod
    def used_params(op):
        if "hold" in op:
            return {n for _, n in op["params"]}
        used = {p for _, p in op.get("set", []) if not p.startswith("=")}
        if "cancel" in op:
            used.add(op["cancel"][2])
        return used

    def signature(self, op, qualified=False):
        used = self.used_params(op) if qualified else None
        params = ", ".join(("%s %s" if used is None or n in used else "%s /*%s*/") % (self.param(t), n)
                           for t, n in op["params"])
        return "void %s%s(%s)" % ("EventManager::" if qualified else "", op["op"], params)

    def members_inc(self):
        o = ["// Generated from shell/events/events.json; do not edit.",
             "// Included inside the body of class EventManager.", " public:",
             "  // The group triggers, one per group, made by the manager's creation hook."]
        for g, comp in self.groups:
            o.append("  static inline engine::Ref<%s> %s;" % (comp, g))
        o.append("  // The reused record of each kind.")
        for h, cls in sorted(self.holders.items()):
            o.append("  std::shared_ptr<::VORN::%s> %s;" % (cls, h))
        o.append("  // Raise operations.")
        for _, op in self.ops():
            if op.get("declared", True):
                o.append("  %s;" % self.signature(op))
        o += [" private:", "  void CreateRecords();", "  static void CreateTriggers(engine::GameObject* observer);",
              "  static void ForgetTriggers();", "  // The group of each value, as an index into GroupTriggers().",
              "  static int GroupIndexOf(int32_t value);",
              "  static ObservableEventTrigger* GroupTrigger(int index);", " public:"]
        return "\n".join(o) + "\n"

    def generated_cpp(self):
        gindex = {g[0]: i for i, g in enumerate(self.groups)}
        default = gindex[self.groups[0][0]]
        o = ["// Generated from shell/events/events.json; do not edit.",
             '#include "shell/EventManager.h"', "", "#include <array>", "",
             '#include "shell/events/EventRecords.h"', "", "namespace VORN {", "",
             "std::string_view EventTypeName(eEventType type) {",
             "  static constexpr std::string_view kNames[] = {"]
        for e in self.events:
            o.append('      "%s",' % e["name"])
        o += ["  };", "  const auto v = static_cast<int32_t>(type);",
              "  if (v < 0 || v >= kEventTypeCount) return {};", "  return kNames[v];", "}", "",
              "int EventManager::GroupIndexOf(int32_t value) {",
              "  static constexpr std::array<uint8_t, %d> kGroups = {" % len(self.events)]
        line = []
        for e in self.events:
            line.append("%d," % gindex[e["group"]])
            if len(line) == 20:
                o.append("      " + " ".join(line))
                line = []
        if line:
            o.append("      " + " ".join(line))
        o += ["  };", "  if (value < 0 || value >= kEventTypeCount) return %d;" % default,
              "  return kGroups[static_cast<size_t>(value)];", "}", "",
              "ObservableEventTrigger* EventManager::GroupTrigger(int index) {", "  switch (index) {"]
        for i, (g, _) in enumerate(self.groups):
            o.append("    case %d: return %s.Get();" % (i, g))
        o += ["    default: return nullptr;", "  }", "}", "",
              "void EventManager::CreateTriggers(engine::GameObject* observer) {"]
        for g, comp in self.groups:
            o.append("  %s = observer->AddComponent<%s>();" % (g, comp))
        o += ["}", "", "void EventManager::ForgetTriggers() {"]
        for g, _ in self.groups:
            o.append("  %s.Reset();" % g)
        o += ["}", "", "void EventManager::CreateRecords() {"]
        for h, cls in sorted(self.holders.items()):
            o.append("  %s = std::make_shared<::VORN::%s>();" % (h, cls))
        o += ["}", ""]
        for e, op in self.ops():
            if op.get("hand"):
                continue
            fresh, holder, cls = self.record_parts(e["record"])
            o.append(self.signature(op, True) + " {")
            if "hold" in op:
                queue, flag, kind, key, what = op["hold"]
                names = [n for _, n in op["params"]]
                call = "%s(%s);" % (op["publish"], ", ".join(names))
                o += ["  if (%s) {" % flag, "    " + call, "    return;", "  }",
                      "  Hold(%s, HoldKind::%s, %s, [%s] { %s }, \"%s\");"
                      % (queue, kind, key or "std::nullopt", ", ".join(["this"] + names), call, what), "}", ""]
                continue
            if "cancel" in op:
                o.append("  CancelHeld(%s, HoldKind::%s, %s);" % tuple(op["cancel"]))
            if fresh:
                o.append("  auto record = std::make_shared<::VORN::%s>();" % cls)
                if holder:
                    o.append("  %s = record;" % holder)
            else:
                o.append("  const auto& record = %s;" % holder)
            o.append("  record->_eventType = eEventType::%s;" % e["name"])
            for f, p in op["set"]:
                o.append("  record->%s = %s;" % (f, p[1:] if p.startswith("=") else p))
            o.append("  Publish(eEventType::%s, record);" % e["name"])
            for f in e.get("clear", []):
                o.append("  record->%s = {};" % f)
            o.append("}")
            o.append("")
        o += ["}  // namespace VORN", ""]
        return "\n".join(o)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    with open(sys.argv[1], encoding="utf-8") as f:
        data = json.load(f)
    try:
        g = Gen(data)
        out = os.path.join(sys.argv[2], "shell", "events")
        write(os.path.join(out, "eEventType.h"), g.enum_header())
        write(os.path.join(out, "EventForeignTypes.h"), g.foreign_header())
        write(os.path.join(out, "EventRecords.h"), g.records_header())
        write(os.path.join(out, "EventManagerMembers.inc"), g.members_inc())
        write(os.path.join(out, "EventManagerGenerated.cpp"), g.generated_cpp())
    except Fail as e:
        print("gen_events: " + str(e), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
