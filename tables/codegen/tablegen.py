#!/usr/bin/env python3
"""Table code generator.

  tablegen.py check   <schema-dir>...            validate the schema, exit 1 on errors
  tablegen.py outputs <schema-dir>... --out DIR  print the files that emit writes
  tablegen.py emit    <schema-dir>... --out DIR  write the C++ sources (unchanged files are left alone)

A schema dir holds tables.json and enums.json; several dirs are merged in order
(enums may repeat only with identical content).

  --messages DIR   the message schema folder: enumerations that the messages
                   define in namespace VORN are taken from flatc's headers
                   instead of being defined a second time (they must agree).
  --only CLASSES   table classes (separated by ";" or ","; empty: all) whose
                   sources are written and listed and that the registry
                   holds; every header is still written. For a tree that
                   builds one program needing a few tables.
"""
import json
import os
import re
import sys

WIRES = {
    # wire: (C++ type, min bytes on the stream, reader expression, writer expression)
    "Int64": ("int64_t", 8),
    "Int32": ("int32_t", 4),
    "Int16": ("int16_t", 2),
    "UInt16": ("uint16_t", 2),
    "SByte": ("int8_t", 1),
    "Byte": ("uint8_t", 1),
    "Single": ("float", 4),
    "Boolean": ("bool", 1),
    "String": ("std::string", 1),
    "Int64[]": ("std::vector<int64_t>", 4),
    "Single[]": ("std::vector<float>", 4),
    "String[]": ("std::vector<std::string>", 4),
    "Value": ("runtime::NrbfValue", 4),
}

# Number arrays whose elements a table's load keeps beside its texts.
KEPT_ARRAYS = {"Int64[]": "int64_t", "Single[]": "float"}

# Wires of a fixed width: a run of them in a row is checked for length once.
FIXED = {"Int64": 8, "Int32": 4, "Int16": 2, "UInt16": 2, "SByte": 1, "Byte": 1, "Single": 4, "Boolean": 1}

WIDTH_TYPES = {(8, True): "int8_t", (8, False): "uint8_t", (16, True): "int16_t", (16, False): "uint16_t",
               (32, True): "int32_t", (32, False): "uint32_t"}

CPP_KEYWORDS = set("""alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t char16_t
char32_t class compl concept const consteval constexpr constinit const_cast continue co_await co_return co_yield
decltype default delete do double dynamic_cast else enum explicit export extern false float for friend goto if
inline int long mutable namespace new noexcept not not_eq nullptr operator or or_eq private protected public
register reinterpret_cast requires return short signed sizeof static static_assert static_cast struct switch
template this thread_local throw true try typedef typeid typename union unsigned using virtual void volatile
wchar_t while xor xor_eq""".split())
# Macros that system headers define and that would break an identifier.
CPP_MACROS = set("""EOF NULL TRUE FALSE DOMAIN SING OVERFLOW UNDERFLOW TLOSS PLOSS HUGE INFINITY NAN EDOM ERANGE
EILSEQ BUFSIZ FILENAME_MAX CHAR_BIT INT_MAX INT_MIN assert errno stdin stdout stderr linux unix major minor
RAND_MAX CLOCKS_PER_SEC PATH_MAX NAME_MAX""".split())


def cpp_ident(name):
    if name in CPP_KEYWORDS or name in CPP_MACROS:
        return name + "_"
    return name


class SchemaError(Exception):
    pass


def load_schema(dirs):
    tables, enums = [], {}
    for d in dirs:
        tp = os.path.join(d, "tables.json")
        ep = os.path.join(d, "enums.json")
        if os.path.exists(tp):
            with open(tp, encoding="utf-8") as f:
                tables.extend(json.load(f)["tables"])
        if os.path.exists(ep):
            with open(ep, encoding="utf-8") as f:
                for name, e in json.load(f).items():
                    if name in enums and enums[name] != e:
                        # The same enumeration from two files: the one with members wins
                        # when the other lists none; otherwise they must agree.
                        if not e.get("members"):
                            continue
                        if enums[name].get("members"):
                            raise SchemaError(f"enum {name} defined twice with different content")
                    enums[name] = e
    return tables, enums


def check(tables, enums):
    errors = []
    seen_class = set()
    patch_positions = []
    for t in tables:
        cls = t.get("class", "?")
        where = f"table {cls}"
        if cls in seen_class:
            errors.append(f"{where}: class listed twice")
        seen_class.add(cls)
        for f in ("file", "key", "columns", "kind"):
            if f not in t:
                errors.append(f"{where}: missing '{f}'")
        if "columns" not in t or "key" not in t:
            continue
        if t.get("kind") not in ("patch", "client"):
            errors.append(f"{where}: kind must be patch or client")
        if not isinstance(t.get("textInBlock", False), bool):
            errors.append(f"{where}: textInBlock must be true or false")
        if t.get("section", "standard") not in ("standard", "none", "nrbf-value", "custom"):
            errors.append(f"{where}: unknown section kind {t.get('section')}")
        names = [c.get("name") for c in t["columns"]]
        if len(set(names)) != len(names):
            errors.append(f"{where}: duplicate column names")
        if not t["columns"]:
            errors.append(f"{where}: no columns")
        for i, c in enumerate(t["columns"]):
            if "n" in c and c["n"] != i + 1:
                errors.append(f"{where}: column {c.get('name')} numbered {c['n']}, expected {i + 1}")
            w = c.get("wire")
            if w not in WIRES:
                errors.append(f"{where}: column {c.get('name')} has unknown wire type {w}")
            if "enum" in c:
                if w != "Int32":
                    errors.append(f"{where}: enum column {c['name']} must be Int32 on the stream")
                e = enums.get(c["enum"])
                if e is None:
                    errors.append(f"{where}: column {c['name']} names unknown enum {c['enum']}")
                elif e.get("width") not in (8, 16, 32):
                    errors.append(f"enum {c['enum']}: width must be 8, 16 or 32")
        if not 1 <= len(t["key"]) <= 3:
            errors.append(f"{where}: key must have 1 to 3 columns")
        for k in t["key"]:
            if k not in names:
                errors.append(f"{where}: key column {k} is not a column")
            else:
                col = t["columns"][names.index(k)]
                if col["wire"].endswith("[]") or col["wire"] in ("Value", "Single"):
                    errors.append(f"{where}: key column {k} has a type that cannot be a key")
        if t.get("registered") and t.get("kind") == "patch":
            if not isinstance(t.get("position"), int):
                errors.append(f"{where}: registered patch table without position")
            else:
                patch_positions.append((t["position"], t))
            if not t.get("property"):
                errors.append(f"{where}: registered table without property name")
        if t.get("file") and cls.startswith("c") and t["file"] != cls[1:]:
            errors.append(f"{where}: file name {t['file']} is not the class name without 'c'")
    for name, e in enums.items():
        if e.get("width") not in (8, 16, 32):
            errors.append(f"enum {name}: width must be 8, 16 or 32")
            continue
        lo, hi = ((-(1 << (e["width"] - 1)), (1 << (e["width"] - 1)) - 1) if e.get("signed", True)
                  else (0, (1 << e["width"]) - 1))
        for m in e.get("members", []):
            if not (isinstance(m, list) and len(m) == 2 and isinstance(m[1], int)):
                errors.append(f"enum {name}: bad member {m}")
            elif not lo <= m[1] <= hi:
                errors.append(f"enum {name}: member {m[0]} = {m[1]} does not fit {e['width']} bits")
    positions = sorted(p for p, _ in patch_positions)
    if positions != list(range(1, len(positions) + 1)):
        errors.append(f"patch positions are not contiguous from 1: {positions[:5]}...")
    order = [p for p, _ in patch_positions]
    if order != sorted(order):
        errors.append("registered patch tables are not listed in position order")
    # An empty stream is a 4-byte row count per table with a section plus the item count.
    sections = sum(1 for _, t in patch_positions if t.get("section", "standard") != "none")
    empty_len = 4 * sections + 4
    full = len(patch_positions) == 210
    if full and empty_len != 840:
        errors.append(f"the empty stream would be {empty_len} bytes, not 840")
    return errors, empty_len


# ---------------------------------------------------------------------------------------------
def enum_cpp_type(e):
    return WIDTH_TYPES[(e["width"], e.get("signed", True))]


class Col:
    def __init__(self, c, idx, is_key, enums, kept_text=False):
        self.name = c["name"]
        self.ident = cpp_ident(c["name"])
        self.wire = c["wire"]
        self.enum = c.get("enum")
        self.idx = idx
        self.is_key = is_key
        if self.enum:
            self.ctype = self.enum
            self.enum_width = enums[self.enum]["width"]
        elif self.wire == "String" and is_key:
            self.ctype = "Arvelin::NullableString"
        elif self.wire == "String" and kept_text:
            # The text's bytes stay in the load's record block.
            self.ctype = "Arvelin::RecordText"
        elif self.wire in KEPT_ARRAYS and kept_text:
            # So do the elements of a number array.
            self.ctype = f"Arvelin::RecordArray<{KEPT_ARRAYS[self.wire]}>"
        else:
            self.ctype = WIRES[self.wire][0]

    def param_type(self):
        if self.ctype in ("Arvelin::NullableString",):
            return "Arvelin::NullableString"
        return self.ctype

    def read_stmt(self, r):
        w = self.wire
        if self.enum:
            return f"{r}.{self.ident} = static_cast<{self.enum}>(static_cast<std::underlying_type_t<{self.enum}>>(reader.ReadInt32()));"
        simple = {"Int64": "ReadInt64", "Int32": "ReadInt32", "Int16": "ReadInt16", "UInt16": "ReadUInt16",
                  "SByte": "ReadSByte", "Byte": "ReadByte", "Single": "ReadSingle", "Boolean": "ReadBoolean",
                  "String": "ReadString"}
        if self.kept():
            return f"texts.Read(reader, {r}.{self.ident});"
        if self.ctype == "Arvelin::NullableString":
            return f"Arvelin::stream::ReadString(reader, {r}.{self.ident});"
        if w in simple:
            return f"{r}.{self.ident} = reader.{simple[w]}();"
        fn = {"Int64[]": "ReadInt64Array", "Single[]": "ReadSingleArray", "String[]": "ReadStringArray",
              "Value": "ReadValue"}[w]
        return f"Arvelin::stream::{fn}(reader, {r}.{self.ident});"

    def kept(self):
        # Whether the column's bytes stay in the load's record block.
        return self.ctype == "Arvelin::RecordText" or self.ctype.startswith("Arvelin::RecordArray<")

    def alignment(self):
        if self.enum:
            return self.enum_width // 8
        return FIXED.get(self.wire, 8)

    def fixed_width(self):
        # Bytes on the stream of a fixed-width column, or None.
        if self.enum:
            return 4
        return FIXED.get(self.wire)

    def load_stmt(self, r, at):
        # The column from already checked bytes at p + at.
        if self.enum:
            u = f"std::underlying_type_t<{self.enum}>"
            return f"{r}.{self.ident} = static_cast<{self.enum}>(static_cast<{u}>(Arvelin::stream::Load<int32_t>(p + {at})));"
        return f"{r}.{self.ident} = Arvelin::stream::Load<{WIRES[self.wire][0]}>(p + {at});"

    def write_stmt(self, r):
        if self.enum:
            return f"Arvelin::stream::WriteInt32(writer, static_cast<int32_t>({r}.{self.ident}));"
        if self.wire == "String" and self.is_key:
            return f"Arvelin::stream::WriteString(writer, {r}.{self.ident} ? *{r}.{self.ident} : std::string());"
        fn = {"Int64": "WriteInt64", "Int32": "WriteInt32", "Int16": "WriteInt16", "UInt16": "WriteUInt16",
              "SByte": "WriteSByte", "Byte": "WriteByte", "Single": "WriteSingle", "Boolean": "WriteBoolean",
              "String": "WriteString", "Int64[]": "WriteInt64Array", "Single[]": "WriteSingleArray",
              "String[]": "WriteStringArray", "Value": "WriteValue"}[self.wire]
        return f"Arvelin::stream::{fn}(writer, {r}.{self.ident});"

    def json_setter(self):
        if self.enum:
            return f"Arvelin::json::SetEnum<{self.enum}>(static_cast<Record*>(rec)->{self.ident}, tok);"
        return f"Arvelin::json::Set(static_cast<Record*>(rec)->{self.ident}, tok);"


def kept_text(t):
    # Text columns whose bytes one load keeps in its record block (tables whose
    # users read the texts as views or copies, never as std::string objects).
    return bool(t.get("textInBlock"))


def columns(t, enums):
    return [Col(c, i, c["name"] in t["key"], enums, kept_text(t)) for i, c in enumerate(t["columns"])]


def row_reader_params(t, cols):
    texts = any(c.kept() for c in cols)
    return "runtime::BinaryReader& reader, Record& r, int& col" + (", Arvelin::TextArena& texts" if texts else "")


def has_stream_form(t):
    # Patch tables with a section, and the client tables' byte-stream form.
    return t.get("section", "standard") != "none" or t.get("kind") == "client"


def own_deserializes(t):
    # A class whose hand-written members wrap the section read (state beside
    # the records that a reload must reset or derive).
    return "Deserializes" in t.get("hooks", [])


def stream_cols(t, cols):
    names = t.get("streamColumns")
    if not names:
        return cols
    by = {c.name: c for c in cols}
    return [by[n] for n in names]


# Enumerations written by hand beside the loader (the item-drop kinds).
HAND_ENUMS = {"eItemDropInfoType", "eItemDropInfoDataType"}


FBS_WIDTHS = {"byte": (8, True), "ubyte": (8, False), "short": (16, True), "ushort": (16, False),
              "int": (32, True), "uint": (32, False), "long": (64, True), "ulong": (64, False),
              "int8": (8, True), "uint8": (8, False), "int16": (16, True), "uint16": (16, False),
              "int32": (32, True), "uint32": (32, False), "int64": (64, True), "uint64": (64, False)}


def message_enums(schema_dir):
    """Enumerations the message schemas define in namespace VORN: name -> (header, width, signed, members)."""
    found = {}
    if not schema_dir:
        return found
    for root, _, files in os.walk(schema_dir):
        for fn in sorted(files):
            if not fn.endswith(".fbs"):
                continue
            path = os.path.join(root, fn)
            rel = os.path.relpath(path, schema_dir)[:-4]
            header = "messages/" + rel.replace(os.sep, "/") + "_generated.h"
            with open(path, encoding="utf-8") as f:
                text = re.sub(r"//[^\n]*", "", f.read())
            ns = None
            for m in re.finditer(r"namespace\s+([\w.]+)\s*;|enum\s+(\w+)\s*:\s*(\w+)[^{]*\{([^}]*)\}", text):
                if m.group(1):
                    ns = m.group(1)
                    continue
                if ns != "VORN":
                    continue
                name, base, body = m.group(2), m.group(3), m.group(4)
                members, value = [], 0
                for part in body.split(","):
                    part = part.strip()
                    if not part:
                        continue
                    if "=" in part:
                        ident, v = part.split("=", 1)
                        ident, value = ident.strip(), int(v.strip(), 0)
                    else:
                        ident = part
                    members.append([ident, value])
                    value += 1
                width, signed = FBS_WIDTHS[base]
                found[name] = (header, width, signed, members)
    return found


def shared_enums(enums, msg_enums):
    """The table enumerations that the messages already define; they must agree exactly."""
    shared = {}
    for name, (header, width, signed, members) in msg_enums.items():
        e = enums.get(name)
        if e is None or name in HAND_ENUMS:
            continue
        if e.get("width") != width or e.get("signed", True) != signed or \
                [list(m) for m in e.get("members", [])] != members:
            raise SchemaError(f"enum {name} differs between the table schema and the message schema ({header})")
        shared[name] = header
    return shared


def gen_enums_header(enums, shared=None):
    shared = shared or {}
    enums = {k: v for k, v in enums.items() if k not in HAND_ENUMS}
    out = ["// Generated by tablegen from the table schema; do not edit.", "#pragma once",
           "#include <cstdint>", "#include <span>", "#include <string_view>", "",
           '#include "tables/ItemDropInfo.h"']
    # The wire enumerations both schemas name come from the messages, so a
    # file can use tables and messages together.
    for header in sorted(set(shared.values())):
        out.append(f'#include "{header}"')
    out += ["", "namespace VORN {", ""]
    for name in sorted(enums):
        if name in shared:
            continue
        e = enums[name]
        members = e.get("members", [])
        out.append(f"enum class {name} : {enum_cpp_type(e)} {{")
        for m, v in members:
            out.append(f"  {cpp_ident(m)} = {v},")
        out.append("};")
    out.append("")
    out.append("// Name and value of one enumeration member, in declaration order.")
    out.append("struct EnumMemberInfo { std::string_view name; int64_t value; };")
    out.append("template <class E> struct EnumInfo;")
    for name in sorted(enums):
        out.append(f"template <> struct EnumInfo<{name}> {{ static constexpr std::string_view Name = \"{name}\"; "
                   f"static std::span<const EnumMemberInfo> Members(); }};")
    out.append("")
    out.append("}  // namespace VORN")
    return "\n".join(out) + "\n"


def gen_enums_source(enums):
    enums = {k: v for k, v in enums.items() if k not in HAND_ENUMS}
    out = ["// Generated by tablegen from the table schema; do not edit.", '#include "tables/gen/Enums.h"', "",
           "namespace VORN {", ""]
    for name in sorted(enums):
        members = enums[name].get("members", [])
        if members:
            arr = ", ".join(f'{{"{m}", {v}}}' for m, v in members)
            out.append(f"static const EnumMemberInfo k{name}Members[] = {{{arr}}};")
            out.append(f"std::span<const EnumMemberInfo> EnumInfo<{name}>::Members() {{ return k{name}Members; }}")
        else:
            out.append(f"std::span<const EnumMemberInfo> EnumInfo<{name}>::Members() {{ return {{}}; }}")
    out.append("")
    out.append("}  // namespace VORN")
    return "\n".join(out) + "\n"


def hash_expr(col, var):
    if col.ctype == "Arvelin::NullableString":
        return f"Arvelin::HashNullableString({var})"
    if col.enum:
        return f"static_cast<uint64_t>(static_cast<int64_t>(static_cast<std::underlying_type_t<{col.enum}>>({var})))"
    if col.ctype == "bool":
        return f"static_cast<uint64_t>({var})"
    return f"static_cast<uint64_t>(static_cast<int64_t>({var}))"


def gen_table_header(t, enums):
    cls = t["class"]
    cols = columns(t, enums)
    by_name = {c.name: c for c in cols}
    keys = [by_name[k] for k in t["key"]]
    K, R = f"{cls}_Key", f"{cls}_Record"
    has_section = has_stream_form(t)
    o = ["// Generated by tablegen from the table schema; do not edit.", "#pragma once",
         '#include "tables/JsonTable.h"', '#include "tables/gen/Enums.h"']
    # What the hand-written members need, at namespace scope.
    o.extend(ext_include(cls, "_Includes.inc"))
    o += ["", "namespace VORN {", "namespace tbl {", ""]
    # Key
    o.append(f"struct {K} {{")
    for k in keys:
        o.append(f"  {k.ctype} {k.ident}{{}};")
    o.append(f"  {K}() = default;")
    if len(keys) == 1:
        k = keys[0]
        if k.ctype == "Arvelin::NullableString":
            o.append(f"  {K}(Arvelin::NullableString key1_) : {k.ident}(std::move(key1_)) {{}}")
            o.append(f"  {K}(std::nullopt_t) {{}}")
            o.append(f"  {K}(std::string key1_) : {k.ident}(std::move(key1_)) {{}}")
            o.append(f"  {K}(std::string_view key1_) : {k.ident}(std::string(key1_)) {{}}")
            o.append(f"  {K}(const char* key1_) : {k.ident}(key1_ ? Arvelin::NullableString(key1_) : std::nullopt) {{}}")
            if kept_text(t):
                # A key taken from another table's text column copies its bytes.
                o.append(f"  {K}(const Arvelin::RecordText& key1_) : {k.ident}(key1_.str()) {{}}")
        else:
            o.append(f"  {K}({k.ctype} key1_) : {k.ident}(key1_) {{}}")
    else:
        params = ", ".join(f"{k.ctype} key{i + 1}_" for i, k in enumerate(keys))
        inits = ", ".join(f"{k.ident}(std::move(key{i + 1}_))" for i, k in enumerate(keys))
        o.append(f"  {K}({params}) : {inits} {{}}")
    o.append(f"  bool operator==(const {K}&) const = default;")
    o.append("  struct Hash {")
    o.append(f"    size_t operator()(const {K}& k) const noexcept {{ return Of({', '.join('k.' + k.ident for k in keys)}); }}")
    # Of the key's fields, so a record hashes its key without building one.
    params = ", ".join(f"const {k.ctype}& {k.ident}_" for k in keys)
    o.append(f"    static size_t Of({params}) noexcept {{")
    o.append("      uint64_t h = 0;")
    for k in keys:
        o.append(f"      h = Arvelin::HashCombine(h, {hash_expr(k, k.ident + '_')});")
    o.append("      return static_cast<size_t>(h);")
    o.append("    }")
    o.append("  };")
    o.extend(ext_include(cls, "_Key.inc"))
    o.append("};")
    o.append("")
    # Record
    o.append(f"struct {R} : Arvelin::TableRecordBase<{K}> {{")
    # Widest alignment first (schema order within each width): no padding
    # between members, which a load of a big table pays for in every row.
    for c in sorted(cols, key=lambda c: -c.alignment()):
        o.append(f"  {c.ctype} {c.ident}{{}};")
    if len(keys) == 1:
        o.append(f"  {K} KEY() const {{ return {K}({keys[0].ident}); }}")
    else:
        o.append(f"  {K} KEY() const {{ return {K}({', '.join(k.ident for k in keys)}); }}")
    # Whether this record's key is `k_`, without building a key (a store
    # compares a record's text key in place).
    o.append(f"  bool KEY_IS(const {K}& k_) const {{ return {' && '.join(f'{k.ident} == k_.{k.ident}' for k in keys)}; }}")
    # The hash of KEY() without building it: a load hashes every row's key.
    o.append(f"  size_t KEY_HASH() const noexcept {{ return {K}::Hash::Of({', '.join(k.ident for k in keys)}); }}")
    o.append("  static const Arvelin::json::MemberTable& JsonMembers();")
    o.extend(ext_include(cls, "_Record.inc"))
    o.append("};")
    o.append("")
    o.append("}  // namespace tbl")
    o.append("")
    o.append(f"class {cls} final : public Arvelin::cJsonTable<tbl::{K}, tbl::{R}> {{")
    o.append(" public:")
    o.append(f"  using Key = tbl::{K};")
    o.append(f"  using Record = tbl::{R};")
    o.append(f"  using Base = Arvelin::cJsonTable<Key, Record>;")
    o.append("  using RecordPtr = Base::RecordPtr;")
    o.append(f'  static constexpr const char* kFileName = "{t["file"]}";')
    o.append(f"  static constexpr int kColumnCount = {len(cols)};")
    o.append("  static const char* const kColumnNames[kColumnCount];")
    o.append("  // Wire type of each column in stream order.")
    o.append("  static const char* const kStreamWires[];")
    o.append("  static const int kStreamColumnCount;")
    o.append(f"  explicit {cls}(std::string fileName_, bool isMultipleFile_ = false);")
    if has_section:
        o.append("  void Serialize(runtime::BinaryWriter& writer) override;")
        if own_deserializes(t):
            o.append("  // The section as the schema lays it out; the hand-written Deserializes calls it.")
            o.append("  void DeserializesSection(runtime::BinaryReader& reader);")
        else:
            o.append("  void Deserializes(runtime::BinaryReader& reader) override;")
    o.append(f"  static void ReadRow({row_reader_params(t, cols)});")
    o.append("  static void WriteRow(runtime::BinaryWriter& writer, const Record& r);")
    o.append("  // Canonical text of every column of every row, for tools and tests.")
    o.append("  static void DumpRows(const Arvelin::cBaseTable& table, std::vector<std::vector<std::string>>& out);")
    if len(keys) > 1:
        params = ", ".join(f"{k.ctype} key{i + 1}_" for i, k in enumerate(keys))
        args = ", ".join(f"std::move(key{i + 1}_)" for i in range(len(keys)))
        o.append("  using Base::Item;")
        o.append("  using Base::GetRecord;")
        o.append("  using Base::TryGetRecord;")
        o.append("  using Base::ContainsKey;")
        o.append(f"  RecordPtr Item({params}) const {{ return this->MapAt(Key({args})); }}")
        o.append(f"  RecordPtr GetRecord({params}) const {{ return Base::GetRecord(Key({args})); }}")
        o.append(f"  bool TryGetRecord({params}, RecordPtr& value_) const {{ return Base::TryGetRecord(Key({args}), value_); }}")
        if "ContainsKey" in t.get("hooks", []):
            o.append(f"  bool ContainsKey({params}) const {{ return Base::ContainsKey(Key({args})); }}")
    o.extend(ext_include(cls, ".inc"))
    o.append("};")
    o.append("")
    o.append("}  // namespace VORN")
    o.append("")
    o.append(f"extern template class Arvelin::cDictionaryTable<VORN::tbl::{K}, VORN::tbl::{R}>;")
    o.append(f"extern template class Arvelin::cJsonTable<VORN::tbl::{K}, VORN::tbl::{R}>;")
    return "\n".join(o) + "\n"


def dump_expr(c):
    return f"Arvelin::Canon(r.{c.ident})"


def row_reader_body(scols):
    # Runs of fixed-width columns are taken after one length check; when the
    # bytes left are fewer, the run is read column by column, so the failure
    # names the column (and the position) it always did.
    out, i = [], 0
    while i < len(scols):
        j = i
        while j < len(scols) and scols[j].fixed_width():
            j += 1
        if j - i < 2:
            c = scols[i]
            out.append(f"  col = {c.idx};")
            out.append(f"  {c.read_stmt('r')}")
            i += 1
            continue
        run = scols[i:j]
        width = sum(c.fixed_width() for c in run)
        out.append(f"  if (const uint8_t* p = reader.TryTake({width})) {{")
        at = 0
        for c in run:
            out.append(f"    {c.load_stmt('r', at)}")
            at += c.fixed_width()
        out.append("  } else {")
        for c in run:
            out.append(f"    col = {c.idx};")
            out.append(f"    {c.read_stmt('r')}")
        out.append("  }")
        i = j
    return out


def gen_table_source(t, enums):
    cls = t["class"]
    cols = columns(t, enums)
    K, R = f"{cls}_Key", f"{cls}_Record"
    has_section = has_stream_form(t)
    min_row = sum(WIRES[c.wire][1] for c in stream_cols(t, cols))
    o = ["// Generated by tablegen from the table schema; do not edit.", f'#include "tables/gen/{cls}.h"',
         '#include "tables/DictionaryTableImpl.h"', '#include "tables/Canon.h"', "", "template class Arvelin::cDictionaryTable<"
         f"VORN::tbl::{K}, VORN::tbl::{R}>;", f"template class Arvelin::cJsonTable<VORN::tbl::{K}, VORN::tbl::{R}>;",
         "", "namespace VORN {", ""]
    names = ", ".join(f'"{c.name}"' for c in cols)
    o.append(f"const char* const {cls}::kColumnNames[{cls}::kColumnCount] = {{{names}}};")
    wires = ", ".join(f'"{c.wire}"' for c in stream_cols(t, cols))
    o.append(f"const char* const {cls}::kStreamWires[] = {{{wires}}};")
    o.append(f"const int {cls}::kStreamColumnCount = {len(stream_cols(t, cols))};")
    o.append("")
    o.append(f"{cls}::{cls}(std::string fileName_, bool isMultipleFile_) : Base(std::move(fileName_), isMultipleFile_) {{}}")
    o.append("")
    o.append(f"void {cls}::ReadRow({row_reader_params(t, cols)}) {{")
    o.extend(row_reader_body(stream_cols(t, cols)))
    o.append("}")
    o.append("")
    o.append(f"void {cls}::WriteRow(runtime::BinaryWriter& writer, const Record& r) {{")
    for c in stream_cols(t, cols):
        o.append(f"  {c.write_stmt('r')}")
    o.append("}")
    o.append("")
    if has_section:
        o.append(f"void {cls}::{'DeserializesSection' if own_deserializes(t) else 'Deserializes'}(runtime::BinaryReader& reader) {{")
        if "Arvelin::TextArena" in row_reader_params(t, cols):
            o.append(f"  this->ReadRows(reader, {min_row}, kColumnNames, &{cls}::ReadRow, kPlainAdd<{cls}>);")
        else:
            o.append(f"  this->ReadSection(reader, {min_row}, kColumnNames, &{cls}::ReadRow, kPlainAdd<{cls}>);")
        o.append("}")
        o.append("")
        o.append(f"void {cls}::Serialize(runtime::BinaryWriter& writer) {{")
        o.append(f"  this->WriteSection(writer, &{cls}::WriteRow);")
        o.append("}")
        o.append("")
    o.append(f"void {cls}::DumpRows(const Arvelin::cBaseTable& table, std::vector<std::vector<std::string>>& out) {{")
    o.append(f"  const auto& self = dynamic_cast<const {cls}&>(table);")
    o.append("  if (!self.Records()) return;")
    o.append("  for (const auto& entry : *self.Records()) {")
    o.append("    const Record& r = *entry.value;")
    o.append("    out.push_back({" + ", ".join(dump_expr(c) for c in cols) + "});")
    o.append("  }")
    o.append("}")
    o.append("")
    o.append("namespace tbl {")
    o.append(f"const Arvelin::json::MemberTable& {R}::JsonMembers() {{")
    o.append(f"  using Record = {R};")
    o.append("  static const Arvelin::json::Member members[] = {")
    for c in cols:
        o.append(f'      {{"{c.name}", [](void* rec, const Arvelin::json::Token& tok) {{ {c.json_setter()} }}}},')
    o.append("  };")
    o.append("  static const Arvelin::json::MemberTable table{members};")
    o.append("  return table;")
    o.append("}")
    o.append("}  // namespace tbl")
    o.append("")
    o.append("}  // namespace VORN")
    return "\n".join(o) + "\n"


def ordered(tables):
    patch = [t for t in tables if t.get("registered") and t.get("kind") == "patch"]
    patch.sort(key=lambda t: t["position"])
    client = [t for t in tables if t.get("registered") and t.get("kind") == "client"]
    client.sort(key=lambda t: (t.get("position") is None, t.get("position") or 0))
    return patch, client


def gen_registry(tables):
    patch, client = ordered(tables)
    o = ["// Generated by tablegen from the table schema; do not edit.", '#include "tables/TableManager.h"',
         '#include "tables/TableCatalog.h"']
    for t in patch + client:
        o.append(f'#include "tables/gen/{t["class"]}.h"')
    o += ["", "namespace VORN {", ""]
    for name, lst in (("CreatePatchTables", patch), ("CreateClientTables", client)):
        o.append(f"std::shared_ptr<TableRegistry> TableManager::{name}() {{")
        o.append("  auto registry = std::make_shared<TableRegistry>();")
        for t in lst:
            mf = ", true" if t.get("multiFile") else ""
            o.append(f'  registry->Add<{t["class"]}>(std::make_shared<{t["class"]}>("{t["file"]}"{mf}));')
        o.append("  return registry;")
        o.append("}")
        o.append("")
    # A look-up by type hashes the type's name and casts, and a screen's
    # refresh asks for the same tables thousands of times between changes.
    o += ["namespace {", "",
          "// The table a look-up found, kept while the tables' generation stays.",
          "template <class T>",
          "T* RememberedTable(T* (*find)()) {",
          "  thread_local uint64_t generation = ~uint64_t{0};",
          "  thread_local T* table = nullptr;",
          "  const uint64_t now = TableRegistry::Generation();",
          "  if (generation == now) return table;",
          "  table = find();",
          "  generation = now;",
          "  return table;",
          "}", "", "}  // namespace", ""]
    # The set-up comes first: making the registries moves the generation on.
    for t in patch:
        o.append(f'{t["class"]}* TableManager::{t["property"]}() {{ EnsureInitialized(); return RememberedTable(&PatchTable<{t["class"]}>); }}')
    for t in client:
        o.append(f'{t["class"]}* TableManager::{t["property"]}() {{ EnsureInitialized(); return RememberedTable(&ClientTable<{t["class"]}>); }}')
    o.append("")
    o.append("static const TableInfo kPatchCatalog[] = {")
    for t in patch:
        sec = "false" if t.get("section", "standard") == "none" else "true"
        o.append(f'    {{"{t["class"]}", "{t["file"]}", {t["position"]}, "{t["property"]}", '
                 f'{"true" if t.get("multiFile") else "false"}, {sec}, &{t["class"]}::DumpRows, {t["class"]}::kColumnNames, '
                 f'{t["class"]}::kColumnCount, {t["class"]}::kStreamWires, {t["class"]}::kStreamColumnCount}},')
    if not patch:
        o.append('    {"", "", 0, "", false, false, nullptr, nullptr, 0, nullptr, 0},')
    o.append("};")
    o.append("static const TableInfo kClientCatalog[] = {")
    for i, t in enumerate(client):
        o.append(f'    {{"{t["class"]}", "{t["file"]}", {i + 1}, "{t["property"]}", false, false, &{t["class"]}::DumpRows, '
                 f'{t["class"]}::kColumnNames, {t["class"]}::kColumnCount, {t["class"]}::kStreamWires, '
                 f'{t["class"]}::kStreamColumnCount}},')
    if not client:
        o.append('    {"", "", 0, "", false, false, nullptr, nullptr, 0, nullptr, 0},')
    o.append("};")
    o.append(f"std::span<const TableInfo> PatchTableCatalog() {{ return std::span(kPatchCatalog, {len(patch)}); }}")
    o.append(f"std::span<const TableInfo> ClientTableCatalog() {{ return std::span(kClientCatalog, {len(client)}); }}")
    o.append("")
    o.append("}  // namespace VORN")
    return "\n".join(o) + "\n"


def gen_properties(tables):
    patch, client = ordered(tables)
    o = ["// Generated by tablegen: one property per registered table, inside class TableManager."]
    for t in patch + client:
        o.append(f'static {t["class"]}* {t["property"]}();')
    return "\n".join(o) + "\n"


def gen_forward(tables):
    o = ["// Generated by tablegen from the table schema; do not edit.", "#pragma once", "namespace VORN {"]
    for t in tables:
        o.append(f'class {t["class"]};')
    o.append("namespace tbl {")
    for t in tables:
        o.append(f'struct {t["class"]}_Key;')
        o.append(f'struct {t["class"]}_Record;')
    o.append("}  // namespace tbl")
    o.append("}  // namespace VORN")
    return "\n".join(o) + "\n"


def gen_all_header(tables):
    o = ["// Generated by tablegen: every table class.", "#pragma once"]
    for t in tables:
        o.append(f'#include "tables/gen/{t["class"]}.h"')
    return "\n".join(o) + "\n"


def gen_schema_info(tables, empty_len, full):
    patch, client = ordered(tables)
    return ("// Generated by tablegen.\n#pragma once\nnamespace VORN::schema_info {\n"
            f"inline constexpr int kPatchTableCount = {len(patch)};\n"
            f"inline constexpr int kClientTableCount = {len(client)};\n"
            f"inline constexpr int kEmptyStreamLength = {empty_len};\n"
            f"inline constexpr bool kFullSchema = {'true' if full else 'false'};\n"
            "}\n")


def outputs(tables, only=None):
    files = ["tables/gen/Enums.h", "tables/gen/Enums.cpp", "tables/gen/Registry.cpp",
             "tables/gen/TableManagerProperties.inc", "tables/gen/TableForward.h", "tables/gen/AllTables.h",
             "tables/gen/SchemaInfo.h"]
    for t in tables:
        files.append(f"tables/gen/{t['class']}.h")
        if only is None or t["class"] in only:
            files.append(f"tables/gen/{t['class']}.cpp")
    return files


# Hand-written members live in tables/ext/<class><suffix>. The include is
# written only for files that exist, so adding one changes the generated
# header and the build recompiles everything that sees the class.
EXT_DIR = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "ext")


def ext_include(cls, suffix):
    name = f"{cls}{suffix}"
    if os.path.exists(os.path.join(EXT_DIR, name)):
        return [f'#include "tables/ext/{name}"']
    return []


def write_if_changed(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main(argv):
    if len(argv) < 3:
        print(__doc__)
        return 2
    cmd = argv[1]
    args = argv[2:]
    out = None
    if "--out" in args:
        i = args.index("--out")
        out = args[i + 1]
        args = args[:i] + args[i + 2:]
    messages_dir = None
    if "--messages" in args:
        i = args.index("--messages")
        messages_dir = args[i + 1]
        args = args[:i] + args[i + 2:]
    only = None
    if "--only" in args:
        i = args.index("--only")
        only = {c for c in re.split(r"[;,]", args[i + 1]) if c} or None
        args = args[:i] + args[i + 2:]
    tables, enums = load_schema(args)
    errors, empty_len = check(tables, enums)
    if only is not None:
        unknown = only - {t["class"] for t in tables}
        if unknown:
            errors.append("--only names no table class: " + ", ".join(sorted(unknown)))
    shared = {}
    try:
        shared = shared_enums(enums, message_enums(messages_dir))
    except SchemaError as e:
        errors.append(str(e))
    if cmd == "check":
        for e in errors:
            print("schema:", e)
        print(f"{len(tables)} tables, {len(enums)} enums, empty stream {empty_len} bytes")
        return 1 if errors else 0
    if errors:
        for e in errors:
            print("schema:", e, file=sys.stderr)
        return 1
    if cmd == "outputs":
        print(";".join(os.path.join(out, f) for f in outputs(tables, only)))
        return 0
    if cmd == "emit":
        patch, _ = ordered(tables)
        full = len(patch) == 210
        write_if_changed(os.path.join(out, "tables/gen/Enums.h"), gen_enums_header(enums, shared))
        write_if_changed(os.path.join(out, "tables/gen/Enums.cpp"), gen_enums_source(enums))
        held = tables if only is None else [t for t in tables if t["class"] in only]
        write_if_changed(os.path.join(out, "tables/gen/Registry.cpp"), gen_registry(held))
        write_if_changed(os.path.join(out, "tables/gen/TableManagerProperties.inc"), gen_properties(tables))
        write_if_changed(os.path.join(out, "tables/gen/TableForward.h"), gen_forward(tables))
        write_if_changed(os.path.join(out, "tables/gen/AllTables.h"), gen_all_header(tables))
        write_if_changed(os.path.join(out, "tables/gen/SchemaInfo.h"), gen_schema_info(tables, empty_len, full))
        for t in tables:
            write_if_changed(os.path.join(out, f"tables/gen/{t['class']}.h"), gen_table_header(t, enums))
            if only is None or t["class"] in only:
                write_if_changed(os.path.join(out, f"tables/gen/{t['class']}.cpp"), gen_table_source(t, enums))
        # Stamp so the build knows the step ran even when nothing changed.
        with open(os.path.join(out, "tables/gen/.stamp"), "w") as f:
            f.write("ok\n")
        return 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    try:
        sys.exit(main(sys.argv))
    except SchemaError as e:
        print("schema:", e, file=sys.stderr)
        sys.exit(1)
