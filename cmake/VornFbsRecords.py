#!/usr/bin/env python3
"""Object records for the message schemas.

flatc generates the accessors, builders and verifiers.  This script reads the
same .fbs files and writes, per schema file, the object records (`<Table>T`)
with packing and unpacking that keep null apart from empty: a null text, list
or record packs as an absent field, an empty text or list as a present one;
unpacking gives null for an absent text or record and an empty list for an
absent vector.  It also writes a redacting log formatter per record, enum
texts with a decimal fallback, a registry of every table and sample records
for the tests.

Only the subset of the schema language the message schemas use is accepted:
include, namespace, attribute, enum with an integer type, and tables whose
fields carry explicit ids that count up from 0 with no default values; a
`deprecated` field keeps an id free and is left out of the record.
Anything else is an error, so a schema never silently means something else.

usage: VornFbsRecords.py <schema_dir> <out_dir> <include_prefix> <file.fbs>...
"""
import os
import re
import sys

SCALARS = {
    # fbs type: (C++ type, size, is_float)
    'bool': ('bool', 1, False),
    'byte': ('int8_t', 1, False), 'int8': ('int8_t', 1, False),
    'ubyte': ('uint8_t', 1, False), 'uint8': ('uint8_t', 1, False),
    'short': ('int16_t', 2, False), 'int16': ('int16_t', 2, False),
    'ushort': ('uint16_t', 2, False), 'uint16': ('uint16_t', 2, False),
    'int': ('int32_t', 4, False), 'int32': ('int32_t', 4, False),
    'uint': ('uint32_t', 4, False), 'uint32': ('uint32_t', 4, False),
    'long': ('int64_t', 8, False), 'int64': ('int64_t', 8, False),
    'ulong': ('uint64_t', 8, False), 'uint64': ('uint64_t', 8, False),
    'float': ('float', 4, True), 'float32': ('float', 4, True),
    'double': ('double', 8, True), 'float64': ('double', 8, True),
}

# Names that look like a credential or a person's identity.  A field whose
# name matches must carry (secret) or (identity): the marks, not the names,
# decide what a log hides, and this check keeps a new schema from forgetting.
SENSITIVE_NAME = re.compile(
    r'(Pwd|Password|Passwd|Token|Secret|Verifier|AuthCode|'
    r'(Auth|Connect|Api|Session|Private)[Kk]ey|'
    r'User(Id|ID|Uid|Ip|IP)?|Auth(Url|URL)|Account(Id|ID|Uid)?|Sns(Id|ID)|E[Mm]ail|MailAddress|Phone|'
    r'Device(Id|ID|Uid)|Adid|Idfa|Gaid|AdvertisingId|AppsflyerId)$|^Id$')
UNMARKED = []  # every unmarked field of the run, reported together


class SchemaError(Exception):
    pass


class Enum:
    def __init__(self, ns, name, base, members, fbs):
        self.ns, self.name, self.base, self.members, self.fbs = ns, name, base, members, fbs

    @property
    def full(self):
        return '.'.join(self.ns + [self.name])


class Field:
    def __init__(self, name, type_text, fid, attrs):
        self.name, self.type_text, self.id, self.attrs = name, type_text, fid, attrs
        self.kind = None      # scalar, enum, string, table, vector
        self.elem = None      # for vectors: scalar, enum, string, table
        self.ref = None       # Enum or Table, or the scalar type name
        # identity fields (user, account, device ids, mail, addresses) are kept out
        # of logs exactly as credentials are
        self.secret = 'secret' in attrs or 'identity' in attrs
        # a text kept in the message's blocks (NetText) rather than a string
        # of its own: for the texts of long lists
        self.in_message = 'in_message' in attrs


class Table:
    def __init__(self, ns, name, fields, fbs):
        self.ns, self.name, self.fbs = ns, name, fbs
        # A deprecated field holds its id so that later ids keep their vtable
        # slots; flatc writes no accessor or builder argument for it, and the
        # record has no member for it.
        self.fields = [f for f in fields if 'deprecated' not in f.attrs]

    @property
    def full(self):
        return '.'.join(self.ns + [self.name])


class SchemaFile:
    def __init__(self, rel):
        self.rel = rel
        self.includes = []
        self.enums = []
        self.tables = []


TOKEN = re.compile(r'\s+|//[^\n]*|"(?:[^"\\]|\\.)*"|[A-Za-z_][A-Za-z0-9_.]*|-?\d+|[{}();:=,\[\]]')


def tokenize(text, rel):
    pos, out = 0, []
    while pos < len(text):
        m = TOKEN.match(text, pos)
        if not m:
            raise SchemaError('%s: cannot read at %r' % (rel, text[pos:pos + 20]))
        tok = m.group(0)
        pos = m.end()
        if tok.isspace() or tok.startswith('//'):
            continue
        out.append(tok)
    return out


def parse_file(schema_dir, rel):
    text = open(os.path.join(schema_dir, rel), encoding='utf-8').read()
    toks = tokenize(text, rel)
    sf = SchemaFile(rel)
    ns = []
    i = 0

    def expect(t):
        nonlocal i
        if i >= len(toks) or toks[i] != t:
            raise SchemaError('%s: expected %r, found %r' % (rel, t, toks[i] if i < len(toks) else 'end'))
        i += 1

    while i < len(toks):
        t = toks[i]
        i += 1
        if t == 'include':
            sf.includes.append(toks[i].strip('"'))
            i += 1
            expect(';')
        elif t == 'namespace':
            ns = toks[i].split('.')
            i += 1
            expect(';')
        elif t == 'attribute':
            i += 1
            expect(';')
        elif t == 'enum':
            name = toks[i]
            i += 1
            expect(':')
            base = toks[i]
            i += 1
            if base not in SCALARS or SCALARS[base][2] or base == 'bool':
                raise SchemaError('%s: enum %s needs an integer type' % (rel, name))
            expect('{')
            members, value = [], 0
            while toks[i] != '}':
                mname = toks[i]
                i += 1
                if toks[i] == '=':
                    value = int(toks[i + 1])
                    i += 2
                members.append((mname, value))
                value += 1
                if toks[i] == ',':
                    i += 1
            expect('}')
            if any(m in ('MIN', 'MAX') for m, _ in members):
                raise SchemaError('%s: enum %s: members MIN and MAX clash with generated code' % (rel, name))
            sf.enums.append(Enum(ns, name, base, members, sf))
        elif t == 'table':
            name = toks[i]
            i += 1
            expect('{')
            fields = []
            while toks[i] != '}':
                fname = toks[i]
                i += 1
                expect(':')
                if toks[i] == '[':
                    ftype = '[' + toks[i + 1] + ']'
                    i += 2
                    expect(']')
                else:
                    ftype = toks[i]
                    i += 1
                if toks[i] == '=':
                    raise SchemaError('%s: %s.%s: defaults other than 0 are not used' % (rel, name, fname))
                attrs, fid = set(), None
                if toks[i] == '(':
                    i += 1
                    while toks[i] != ')':
                        a = toks[i]
                        i += 1
                        if toks[i] == ':':
                            if a != 'id':
                                raise SchemaError('%s: %s.%s: attribute %s is not used' % (rel, name, fname, a))
                            fid = int(toks[i + 1])
                            i += 2
                        else:
                            attrs.add(a)
                        if toks[i] == ',':
                            i += 1
                    i += 1
                expect(';')
                if fid != len(fields):
                    raise SchemaError('%s: %s.%s: field ids must count up from 0 in order' % (rel, name, fname))
                if not ('secret' in attrs or 'identity' in attrs) and SENSITIVE_NAME.search(fname):
                    UNMARKED.append('%s: %s.%s looks like a credential or an identity: mark it (secret) or '
                                    '(identity) so that logs leave it out' % (rel, name, fname))
                fields.append(Field(fname, ftype, fid, attrs))
            expect('}')
            sf.tables.append(Table(ns, name, fields, sf))
        else:
            raise SchemaError('%s: %r is not used in message schemas' % (rel, t))
    return sf


def resolve(files):
    by_name = {}
    for sf in files:
        for d in sf.enums + sf.tables:
            if d.full in by_name:
                raise SchemaError('%s: %s defined twice' % (sf.rel, d.full))
            by_name[d.full] = d

    def lookup(ns, name, rel):
        for k in range(len(ns), -1, -1):
            cand = '.'.join(ns[:k] + [name])
            if cand in by_name:
                return by_name[cand]
        raise SchemaError('%s: unknown type %s' % (rel, name))

    for sf in files:
        for t in sf.tables:
            for f in t.fields:
                tt = f.type_text
                vec = tt.startswith('[')
                if vec:
                    tt = tt[1:-1]
                if tt in SCALARS:
                    kind, ref = 'scalar', tt
                elif tt == 'string':
                    kind, ref = 'string', None
                else:
                    ref = lookup(t.ns, tt, sf.rel)
                    kind = 'enum' if isinstance(ref, Enum) else 'table'
                f.ref = ref
                if vec:
                    f.kind, f.elem = 'vector', kind
                else:
                    f.kind = kind
                if f.in_message and f.kind != 'string':
                    raise SchemaError('%s: %s.%s: in_message is for string fields' % (sf.rel, t.name, f.name))


def cxx(d):
    return '::' + '::'.join(d.ns + [d.name])


def enum_base(e):
    return SCALARS[e.base][0]


def elem_cxx(f, kind):
    if kind == 'scalar':
        return SCALARS[f.ref][0]
    if kind == 'enum':
        return cxx(f.ref)
    if kind == 'string':
        return 'std::string'
    return 'std::shared_ptr<%sT>' % cxx(f.ref)


def member_type(f):
    if f.kind in ('scalar', 'enum'):
        return elem_cxx(f, f.kind)
    if f.kind == 'string':
        return '::VORN::NetPacket::NetText' if f.in_message else 'std::optional<std::string>'
    if f.kind == 'table':
        return 'std::shared_ptr<%sT>' % cxx(f.ref)
    return '::VORN::NetPacket::NetList<%s>' % elem_cxx(f, f.elem)


def member_init(f):
    if f.kind == 'scalar':
        return ' = false' if f.ref == 'bool' else ' = 0'
    if f.kind == 'enum':
        return ' = static_cast<%s>(0)' % cxx(f.ref)
    return ''


def stem(rel):
    return os.path.splitext(rel)[0]


def ns_open(ns):
    return ''.join('namespace %s {\n' % n for n in ns)


def ns_close(ns):
    return ''.join('}  // namespace %s\n' % n for n in reversed(ns))


def gen_header(sf, prefix):
    out = ['// Generated by cmake/VornFbsRecords.py from %s; do not edit.' % sf.rel, '#pragma once', '']
    out.append('#include <cstdint>')
    out.append('#include <memory>')
    out.append('#include <optional>')
    out.append('#include <string>')
    out.append('')
    out.append('#include "%s/%s_generated.h"' % (prefix, stem(sf.rel)))
    out.append('#include "messages/common/NetList.h"')
    out.append('#include "messages/common/NetText.h"')
    out.append('#include "messages/common/RecordTraits.h"')
    for inc in sf.includes:
        out.append('#include "%s/%s_records.h"' % (prefix, stem(inc)))
    out.append('')
    groups = []
    for d in sf.enums + sf.tables:
        if not groups or groups[-1][0] != d.ns:
            groups.append((d.ns, []))
        groups[-1][1].append(d)
    out.append('namespace VORN::NetPacket {')
    out.append('class CheckedVerifier;')
    out.append('class RecordArena;')
    out.append('}  // namespace VORN::NetPacket')
    # forward declarations first: records of one file refer to each other
    for ns, decls in groups:
        out.append(ns_open(ns))
        for d in decls:
            if isinstance(d, Table):
                out.append('struct %sT;' % d.name)
        out.append(ns_close(ns))
    for ns, decls in groups:
        out.append(ns_open(ns))
        for d in decls:
            if isinstance(d, Enum):
                out.append('// Member name, or the decimal number for a value without one.')
                out.append('std::string EnumText(%s value);' % d.name)
                out.append('')
                continue
            out.append('struct %sT {' % d.name)
            out.append('  using TableType = %s;' % d.name)
            for f in d.fields:
                out.append('  %s %s%s;' % (member_type(f), f.name, member_init(f)))
            out.append('')
            out.append('  // Writes the table (children first, in field order); null gives offset 0.')
            out.append('  static ::flatbuffers::Offset<%s> Pack(::flatbuffers::FlatBufferBuilder& fbb, const %sT* record);' % (d.name, d.name))
            out.append('  // Deep comparison; floats compare by bits, null lists differ from empty ones.')
            out.append('  bool operator==(const %sT& other) const;' % d.name)
            out.append('};')
            out.append('// Sets every member from the table: absent texts and records become null,')
            out.append('// absent vectors empty lists.')
            out.append('void UnPackTo(const %s& table, %sT& record);' % (d.name, d.name))
            out.append('std::shared_ptr<%sT> UnPack(const %s& table);' % (d.name, d.name))
            out.append('// The same, with the child records (and for UnPackIn the record itself)')
            out.append('// in the arena of the message being unpacked.')
            out.append('void UnPackTo(const %s& table, %sT& record, ::VORN::NetPacket::RecordArena& arena);' % (d.name, d.name))
            out.append('std::shared_ptr<%sT> UnPackIn(const %s& table, ::VORN::NetPacket::RecordArena& arena);' % (d.name, d.name))
            out.append('// Verifies the table as its Verify does while it unpacks it into a new')
            out.append('// record, in one walk; false at the first check that fails (the record is')
            out.append('// then partly set).')
            out.append('bool UnPackChecked(::VORN::NetPacket::CheckedVerifier& v, const %s& table, %sT& record, ::VORN::NetPacket::RecordArena& arena);' % (d.name, d.name))
            out.append('// One-line text for logs; credentials are replaced by "***".')
            out.append('void AppendLogText(std::string& out, const %sT& record);' % d.name)
            out.append('')
        out.append(ns_close(ns))
    out.append('namespace VORN::NetPacket {')
    for d in sf.tables:
        out.append('template <> struct RecordTraits<%s> {' % cxx(d))
        out.append('  using Record = %sT;' % cxx(d))
        out.append('  static constexpr const char* Name = "%s";' % d.name)
        out.append('  static constexpr const char* FullName = "%s";' % d.full)
        out.append('};')
    out.append('}  // namespace VORN::NetPacket')
    return '\n'.join(out) + '\n'


def pack_body(t):
    lines = ['  if (record == nullptr) return 0;', '  const auto& o = *record;']
    if not t.fields:
        lines.append('  (void)o;')
    args = []
    for f in t.fields:
        v = '_' + f.name
        if f.kind in ('scalar', 'enum'):
            args.append('o.%s' % f.name)
            continue
        if f.kind == 'string' and f.in_message:
            lines.append('  const auto %s = o.%s ? fbb.CreateString(o.%s.data(), o.%s.size()) : ::flatbuffers::Offset<::flatbuffers::String>();' % (v, f.name, f.name, f.name))
        elif f.kind == 'string':
            lines.append('  const auto %s = o.%s ? fbb.CreateString(*o.%s) : ::flatbuffers::Offset<::flatbuffers::String>();' % (v, f.name, f.name))
        elif f.kind == 'table':
            lines.append('  const auto %s = %sT::Pack(fbb, o.%s.get());' % (v, cxx(f.ref), f.name))
        else:
            if f.elem == 'scalar' and f.ref != 'bool':
                et = SCALARS[f.ref][0]
                lines.append('  ::flatbuffers::Offset<::flatbuffers::Vector<%s>> %s;' % (et, v))
                lines.append('  if (!o.%s.IsNull()) %s = fbb.CreateVector(o.%s.Items());' % (f.name, v, f.name))
            elif f.elem in ('enum', 'scalar'):
                # [bool] is stored as bytes, an enum as its base type
                et = 'uint8_t' if f.elem == 'scalar' else enum_base(f.ref)
                lines.append('  ::flatbuffers::Offset<::flatbuffers::Vector<%s>> %s;' % (et, v))
                lines.append('  if (!o.%s.IsNull()) {' % f.name)
                lines.append('    std::vector<%s> items;' % et)
                lines.append('    items.reserve(o.%s.size());' % f.name)
                lines.append('    for (const auto e : o.%s) items.push_back(static_cast<%s>(e));' % (f.name, et))
                lines.append('    %s = fbb.CreateVector(items);' % v)
                lines.append('  }')
            elif f.elem == 'string':
                lines.append('  ::flatbuffers::Offset<::flatbuffers::Vector<::flatbuffers::Offset<::flatbuffers::String>>> %s;' % v)
                lines.append('  if (!o.%s.IsNull()) {' % f.name)
                lines.append('    ::VORN::NetPacket::OffsetScratch items;')
                lines.append('    for (const auto& e : o.%s) items.push_back(fbb.CreateString(e).o);' % f.name)
                lines.append('    %s = items.Finish<::flatbuffers::String>(fbb);' % v)
                lines.append('  }')
            else:
                lines.append('  ::flatbuffers::Offset<::flatbuffers::Vector<::flatbuffers::Offset<%s>>> %s;' % (cxx(f.ref), v))
                lines.append('  if (!o.%s.IsNull()) {' % f.name)
                lines.append('    ::VORN::NetPacket::OffsetScratch items;')
                lines.append('    for (const auto& e : o.%s) {' % f.name)
                lines.append('      if (!e) ::VORN::NetPacket::ThrowNullElement("%s.%s");' % (t.name, f.name))
                lines.append('      items.push_back(%sT::Pack(fbb, e.get()).o);' % cxx(f.ref))
                lines.append('    }')
                lines.append('    %s = items.Finish<%s>(fbb);' % (v, cxx(f.ref)))
                lines.append('  }')
        args.append(v)
    lines.append('  return Create%s(fbb%s);' % (t.name, ''.join(', ' + a for a in args)))
    return lines


def is_leaf(t):
    """Whether the table's records are plain values (nothing to destroy, no
    record held), so that they can share their message's leaf group."""
    return all(f.kind in ('scalar', 'enum') for f in t.fields)


def make_child(f):
    maker = 'MakeLeafRecord' if is_leaf(f.ref) else 'MakeRecord'
    return '::VORN::NetPacket::%s<%sT>(arena)' % (maker, cxx(f.ref))


def has_children(t):
    """Whether unpacking the table takes storage from the arena: records of
    other tables, or the elements of a list."""
    return any(f.kind in ('table', 'vector') or f.in_message for f in t.fields)


def unpack_body(t):
    lines = []
    # Scalars are all read before any is stored: a store to the record could
    # alias the buffer, which would make each read look up the table's
    # vtable again.
    scalars = [f for f in t.fields if f.kind in ('scalar', 'enum')]
    for f in scalars:
        if f.kind == 'scalar' and SCALARS[f.ref][2]:
            # -0.0 equals the default, so packing drops it: read it as the 0.0
            # that the record would write back
            lines.append('  const auto v%s = table.%s() + 0.0f;' % (f.name, f.name))
        else:
            lines.append('  const auto v%s = table.%s();' % (f.name, f.name))
    for f in scalars:
        lines.append('  record.%s = v%s;' % (f.name, f.name))
    for f in t.fields:
        n = f.name
        if f.kind in ('scalar', 'enum'):
            continue
        elif f.kind == 'string' and f.in_message:
            lines.append('  if (const auto* s = table.%s()) record.%s.AssignIn(arena, s->c_str(), s->size()); else record.%s.reset();' % (n, n, n))
        elif f.kind == 'string':
            lines.append('  if (const auto* s = table.%s()) record.%s.emplace(s->c_str(), s->size()); else record.%s.reset();' % (n, n, n))
        elif f.kind == 'table':
            # one look-up of the field; a fresh record's member is null already
            lines.append('  if (const auto* c = table.%s()) {' % n)
            lines.append('    auto child = %s;' % make_child(f))
            lines.append('    UnPackTo(*c, *child, arena);')
            lines.append('    record.%s = std::move(child);' % n)
            lines.append('  } else if (record.%s) {' % n)
            lines.append('    record.%s.reset();' % n)
            lines.append('  }')
        else:
            lines.append('  if (const auto* v = table.%s()) {' % n)
            # made at its length, then each element set in place
            lines.append('    auto& items = ::VORN::NetPacket::ListInArena(record.%s, arena, v->size());' % n)
            if f.elem == 'scalar' and SCALARS[f.ref][1] == 8:
                # The verifier checks a vector's length field, not that its
                # 8-byte elements are aligned: copy them out instead of loading.
                t = SCALARS[f.ref][0]
                lines.append('    const uint8_t* p = v->Data();')
                lines.append('    for (::flatbuffers::uoffset_t i = 0; i < v->size(); ++i) {')
                lines.append('      %s x;' % t)
                lines.append('      std::memcpy(&x, p + static_cast<size_t>(i) * sizeof(x), sizeof(x));')
                lines.append('      items[i] = ::flatbuffers::EndianScalar(x);')
                lines.append('    }')
            elif f.elem == 'scalar':
                lines.append('    for (::flatbuffers::uoffset_t i = 0; i < v->size(); ++i) items[i] = v->Get(i)%s;' % (' != 0' if f.ref == 'bool' else ''))
            elif f.elem == 'enum':
                lines.append('    for (::flatbuffers::uoffset_t i = 0; i < v->size(); ++i) items[i] = static_cast<%s>(v->Get(i));' % cxx(f.ref))
            elif f.elem == 'string':
                lines.append('    for (::flatbuffers::uoffset_t i = 0; i < v->size(); ++i) items[i].assign(v->Get(i)->c_str(), v->Get(i)->size());')
            else:
                lines.append('    for (::flatbuffers::uoffset_t i = 0; i < v->size(); ++i) {')
                lines.append('      auto child = %s;' % make_child(f))
                lines.append('      UnPackTo(*v->Get(i), *child, arena);')
                lines.append('      items[i] = std::move(child);')
                lines.append('    }')
            lines.append('  } else {')
            lines.append('    record.%s.AssignEmpty();' % n)
            lines.append('  }')
    return lines


def verify_scalar_type(f):
    """The type flatc's Verify checks a scalar or enum field as."""
    if f.kind == 'enum':
        return enum_base(f.ref)
    if f.ref == 'bool':
        return 'uint8_t'
    return SCALARS[f.ref][0]


def checked_body(t):
    """UnPackTo with the checks of flatc's Verify for the table, each made
    before the field it guards is read (the same checks, so the same buffers
    pass)."""
    vt = lambda f: '%s::VT_%s' % (t.name, f.name.upper())
    # Scalars and child tables are read with their checks through one
    # vtable lookup each (CheckedTable); strings and vectors take the same
    # checks inline (CheckedVerifier).
    lines = ['  ::VORN::NetPacket::CheckedTable ct;',
             '  if (!ct.Open(v, &table)) return false;']
    # The record is new: what is absent keeps its default. Integers and
    # enumerations go straight to the record (each slot is read once, so a
    # store that may alias the buffer costs no read again); floats and bools
    # are read as the value the record keeps.
    scalars = [f for f in t.fields if f.kind in ('scalar', 'enum')]
    if not has_children(t):
        lines.append('  (void)arena;')
    if not t.fields:
        lines.append('  (void)record;')
    for f in scalars:
        if f.kind == 'enum' or not (f.ref == 'bool' or SCALARS[f.ref][2]):
            lines.append('  if (!ct.Scalar(v, %s, record.%s)) return false;' % (vt(f), f.name))
            continue
        lines.append('  %s v%s;' % (verify_scalar_type(f), f.name))
        lines.append('  if (!ct.Scalar(v, %s, v%s)) return false;' % (vt(f), f.name))
        if f.ref == 'bool':
            lines.append('  record.%s = v%s != 0;' % (f.name, f.name))
        else:
            lines.append('  record.%s = v%s + 0.0%s;' % (f.name, f.name, 'f' if SCALARS[f.ref][0] == 'float' else ''))
    for f in t.fields:
        n = f.name
        if f.kind in ('scalar', 'enum'):
            continue
        if f.kind == 'table':
            lines.append('  const uint8_t* p%s = nullptr;' % n)
            lines.append('  if (!ct.Offset(v, %s, p%s)) return false;' % (vt(f), n))
            lines.append('  if (p%s != nullptr) {' % n)
            # Made in its place, the new record's member being null: no
            # temporary to move in and destroy.
            lines.append('    auto* child = ::new (static_cast<void*>(&record.%s)) std::shared_ptr<%sT>(%s);' % (n, cxx(f.ref), make_child(f)))
            lines.append('    if (!UnPackChecked(v, *reinterpret_cast<const %s*>(p%s), **child, arena)) return false;' % (cxx(f.ref), n))
            lines.append('  }')
            continue
        # The slot is read once, for its check and its target, as the
        # table's accessor would find it.
        lines.append('  const uint8_t* p%s = nullptr;' % n)
        lines.append('  if (!ct.Offset(v, %s, p%s)) return false;' % (vt(f), n))
        if f.kind == 'string':
            lines.append('  if (const auto* s = reinterpret_cast<const ::flatbuffers::String*>(p%s)) {' % n)
            lines.append('    if (!v.VerifyString(s)) return false;')
            if f.in_message:
                lines.append('    record.%s.AssignIn(arena, s->c_str(), s->size());' % n)
            else:
                lines.append('    record.%s.emplace(s->c_str(), s->size());' % n)
            lines.append('  }')
        elif f.kind == 'table':
            lines.append('  if (const auto* c = table.%s()) {' % n)
            lines.append('    auto child = %s;' % make_child(f))
            lines.append('    if (!UnPackChecked(v, *c, *child, arena)) return false;')
            lines.append('    record.%s = std::move(child);' % n)
            lines.append('  } else if (record.%s) {' % n)
            lines.append('    record.%s.reset();' % n)
            lines.append('  }')
        else:
            lines.append('  if (const auto* vec = reinterpret_cast<decltype(table.%s())>(p%s)) {' % (n, n))
            lines.append('    if (!v.VerifyVector(vec)) return false;')
            if f.elem == 'string':
                lines.append('    if (!v.VerifyVectorOfStrings(vec)) return false;')
            lines.append('    auto& items = ::VORN::NetPacket::ListInArena(record.%s, arena, vec->size());' % n)
            if f.elem == 'scalar' and SCALARS[f.ref][1] == 8:
                ty = SCALARS[f.ref][0]
                lines.append('    const uint8_t* p = vec->Data();')
                lines.append('    for (::flatbuffers::uoffset_t i = 0; i < vec->size(); ++i) {')
                lines.append('      %s x;' % ty)
                lines.append('      std::memcpy(&x, p + static_cast<size_t>(i) * sizeof(x), sizeof(x));')
                lines.append('      items[i] = ::flatbuffers::EndianScalar(x);')
                lines.append('    }')
            elif f.elem == 'scalar':
                lines.append('    for (::flatbuffers::uoffset_t i = 0; i < vec->size(); ++i) items[i] = vec->Get(i)%s;' % (' != 0' if f.ref == 'bool' else ''))
            elif f.elem == 'enum':
                lines.append('    for (::flatbuffers::uoffset_t i = 0; i < vec->size(); ++i) items[i] = static_cast<%s>(vec->Get(i));' % cxx(f.ref))
            elif f.elem == 'string':
                lines.append('    for (::flatbuffers::uoffset_t i = 0; i < vec->size(); ++i) items[i].assign(vec->Get(i)->c_str(), vec->Get(i)->size());')
            else:
                # Made in its place in the list, which holds only empty
                # pointers yet: nothing to release, so no assignment.
                lines.append('    for (::flatbuffers::uoffset_t i = 0; i < vec->size(); ++i) {')
                lines.append('      auto* child = ::new (static_cast<void*>(&items[i])) std::shared_ptr<%sT>(%s);' % (cxx(f.ref), make_child(f)))
                lines.append('      if (!UnPackChecked(v, *vec->Get(i), **child, arena)) return false;')
                lines.append('    }')
            lines.append('  } else {')
            lines.append('    record.%s.AssignEmpty();' % n)
            lines.append('  }')
    lines.append('  return v.EndTable();')
    return lines


def log_body(t):
    lines = ['  out += "%s {";' % t.name]
    if all(f.secret for f in t.fields):
        lines.append('  (void)record;  // every field is hidden')
    for k, f in enumerate(t.fields):
        sep = ' ' if k == 0 else ', '
        lines.append('  out += "%s%s: ";' % (sep, f.name))
        n = 'record.' + f.name
        if f.secret:
            if f.kind in ('scalar', 'enum'):
                lines.append('  out += "***";')
            elif f.kind == 'vector':
                lines.append('  out += %s.IsNull() ? "null" : "***";' % n)
            else:
                lines.append('  out += %s ? "***" : "null";' % n)
            continue
        if f.kind == 'scalar':
            lines.append('  ::VORN::NetPacket::AppendLogValue(out, %s);' % n)
        elif f.kind == 'enum':
            lines.append('  out += EnumText(%s);' % n)
        elif f.kind == 'string':
            lines.append('  ::VORN::NetPacket::AppendLogValue(out, %s);' % n)
        elif f.kind == 'table':
            lines.append('  if (%s) AppendLogText(out, *%s); else out += "null";' % (n, n))
        else:
            lines.append('  if (%s.IsNull()) { out += "null"; } else {' % n)
            lines.append('    out += "[";')
            lines.append('    for (size_t i = 0; i < %s.size(); ++i) {' % n)
            lines.append('      if (i) out += ", ";')
            if f.elem == 'enum':
                lines.append('      out += EnumText(%s[i]);' % n)
            elif f.elem == 'table':
                lines.append('      if (%s[i]) AppendLogText(out, *%s[i]); else out += "null";' % (n, n))
            else:
                lines.append('      ::VORN::NetPacket::AppendLogValue(out, %s[i]);' % n)
            lines.append('    }')
            lines.append('    out += "]";')
            lines.append('  }')
    lines.append('  out += " }";' if t.fields else '  out += "}";')
    return lines


def eq_body(t):
    if not t.fields:
        return ['  (void)other;', '  return true;']
    parts = ['::VORN::NetPacket::DeepEqual(%s, other.%s)' % (f.name, f.name) for f in t.fields]
    return ['  return ' + '\n      && '.join(parts) + ';']


def gen_source(sf, prefix):
    out = ['// Generated by cmake/VornFbsRecords.py from %s; do not edit.' % sf.rel]
    out.append('#include "%s/%s_records.h"' % (prefix, stem(sf.rel)))
    out.append('')
    out.append('#include <cstring>')
    out.append('#include <vector>')
    out.append('')
    out.append('#include "messages/common/CheckedTable.h"')
    out.append('#include "messages/common/RecordArena.h"')
    out.append('#include "messages/common/RecordSupport.h"')
    out.append('')
    for d in sf.enums + sf.tables:
        out.append(ns_open(d.ns))
        if isinstance(d, Enum):
            out.append('std::string EnumText(%s value) {' % d.name)
            out.append('  const char* name = EnumName%s(value);' % d.name)
            out.append('  if (name != nullptr && *name != 0) return name;')
            out.append('  return std::to_string(static_cast<%s>(value));' %
                       ('int' if SCALARS[d.base][1] == 1 else enum_base(d)))
            out.append('}')
        else:
            out.append('::flatbuffers::Offset<%s> %sT::Pack(::flatbuffers::FlatBufferBuilder& fbb, const %sT* record) {' % (d.name, d.name, d.name))
            out += pack_body(d)
            out.append('}')
            out.append('')
            out.append('bool %sT::operator==(const %sT& other) const {' % (d.name, d.name))
            out += eq_body(d)
            out.append('}')
            out.append('')
            out.append('void UnPackTo(const %s& table, %sT& record, ::VORN::NetPacket::RecordArena& arena) {' % (d.name, d.name))
            if not d.fields:
                out.append('  (void)table;')
                out.append('  (void)record;')
            if not has_children(d):
                out.append('  (void)arena;')
            out += unpack_body(d)
            out.append('}')
            out.append('')
            out.append('void UnPackTo(const %s& table, %sT& record) {' % (d.name, d.name))
            out.append('  ::VORN::NetPacket::RecordArena arena;')
            out.append('  UnPackTo(table, record, arena);')
            out.append('}')
            out.append('')
            out.append('std::shared_ptr<%sT> UnPackIn(const %s& table, ::VORN::NetPacket::RecordArena& arena) {' % (d.name, d.name))
            out.append('  auto record = ::VORN::NetPacket::MakeRecord<%sT>(arena);' % d.name)
            out.append('  UnPackTo(table, *record, arena);')
            out.append('  return record;')
            out.append('}')
            out.append('')
            out.append('bool UnPackChecked(::VORN::NetPacket::CheckedVerifier& v, const %s& table, %sT& record, ::VORN::NetPacket::RecordArena& arena) {' % (d.name, d.name))
            out += checked_body(d)
            out.append('}')
            out.append('')
            out.append('std::shared_ptr<%sT> UnPack(const %s& table) {' % (d.name, d.name))
            if has_children(d):
                out.append('  ::VORN::NetPacket::RecordArena arena;')
                out.append('  return UnPackIn(table, arena);')
            else:
                # a record of scalars and texts costs one allocation either way
                out.append('  auto record = std::make_shared<%sT>();' % d.name)
                out.append('  UnPackTo(table, *record);')
                out.append('  return record;')
            out.append('}')
            out.append('')
            out.append('void AppendLogText(std::string& out, const %sT& record) {' % d.name)
            if not d.fields:
                out.append('  (void)record;')
            out += log_body(d)
            out.append('}')
        out.append(ns_close(d.ns))
    return '\n'.join(out) + '\n'


def is_received(t):
    return t.name.startswith('sNetRecv_')


def sample_fill(t):
    """Every member set to a value that differs from its default."""
    lines = []
    for f in t.fields:
        n = 'r.' + f.name
        seed = 'seed + %d' % (f.id + 1)
        if f.kind == 'scalar':
            lines.append('  %s = SampleScalar<%s>(%s);' % (n, SCALARS[f.ref][0], seed))
        elif f.kind == 'enum':
            lines.append('  %s = static_cast<%s>(SampleScalar<%s>(%s));' % (n, cxx(f.ref), enum_base(f.ref), seed))
        elif f.kind == 'string':
            lines.append('  %s = SampleText(%s);' % (n, seed))
        elif f.kind == 'table':
            lines.append('  if (depth < kSampleDepth) { %s = std::make_shared<%sT>(); Fill(*%s, %s, depth + 1); }' % (n, cxx(f.ref), n, seed))
        else:
            lines.append('  %s.AssignEmpty();' % n)
            lines.append('  for (int i = 0; i < 2; ++i) {')
            if f.elem == 'scalar':
                lines.append('    %s.push_back(SampleScalar<%s>(%s + i));' % (n, SCALARS[f.ref][0], seed))
            elif f.elem == 'enum':
                lines.append('    %s.push_back(static_cast<%s>(SampleScalar<%s>(%s + i)));' % (n, cxx(f.ref), enum_base(f.ref), seed))
            elif f.elem == 'string':
                lines.append('    %s.push_back(SampleText(%s + i));' % (n, seed))
            else:
                lines.append('    if (depth >= kSampleDepth) break;')
                lines.append('    auto e = std::make_shared<%sT>();' % cxx(f.ref))
                lines.append('    Fill(*e, %s + i, depth + 1);' % seed)
                lines.append('    %s.push_back(e);' % n)
            lines.append('  }')
    return lines


def marked_fill(t):
    """Every text gets a marker of its own, every hidden integer a marked
    value: a log that showed a hidden field would hold its marker."""
    lines = []
    for f in t.fields:
        n = 'r.' + f.name
        path = '"%s.%s"' % (t.name, f.name)
        hidden = 'true' if f.secret else 'false'
        integer = f.kind in ('scalar', 'vector') and f.elem in (None, 'scalar') and \
            f.ref in SCALARS and f.ref != 'bool' and not SCALARS[f.ref][2]
        if f.kind == 'string':
            lines.append('  %s = s.Text(%s, %s);' % (n, path, hidden))
        elif f.kind == 'scalar' and integer and f.secret:
            lines.append('  %s = static_cast<%s>(s.Number(%s, "%s", ""));' % (n, SCALARS[f.ref][0], path, f.name))
        elif f.kind == 'table':
            lines.append('  if (depth < kSampleDepth) { %s = std::make_shared<%sT>(); FillMarked(*%s, s, depth + 1); }' % (n, cxx(f.ref), n))
        elif f.kind == 'vector':
            if f.elem == 'string':
                lines.append('  %s = {s.Text(%s, %s)};' % (n, path, hidden))
            elif f.elem == 'scalar' and integer and f.secret:
                lines.append('  %s = {static_cast<%s>(s.Number(%s, "%s", "["))};' % (n, SCALARS[f.ref][0], path, f.name))
            elif f.elem == 'table':
                lines.append('  if (depth < kSampleDepth) {')
                lines.append('    auto e = std::make_shared<%sT>();' % cxx(f.ref))
                lines.append('    FillMarked(*e, s, depth + 1);')
                lines.append('    %s = {e};' % n)
                lines.append('  }')
    return lines


def shape_of(f):
    name = 'string' if f.ref is None else (f.ref if isinstance(f.ref, str) else f.ref.full)
    return '[%s]' % name if f.kind == 'vector' else name


def samples_id(rel):
    return re.sub(r'[^A-Za-z0-9]', '_', stem(rel))


def included_closure(sf, by_rel):
    seen, todo = [], list(sf.includes)
    while todo:
        rel = todo.pop()
        if rel in seen:
            continue
        seen.append(rel)
        todo.extend(by_rel[rel].includes)
    return [by_rel[r] for r in seen]


# The samples' templates that fill records: in a namespace of their file
# (declared after the file's Fill overloads, which they call), so that files
# of one unity batch do not clash.
SAMPLE_TEMPLATES = """namespace %s {
template <class Table> std::vector<uint8_t> PackSample(int seed) {
  typename RecordTraits<Table>::Record r;
  Fill(r, seed, 0);
  return EncodeToVector(r);
}
template <class Table> std::vector<uint8_t> PackShallow(int seed) {
  typename RecordTraits<Table>::Record r;
  Fill(r, seed, kSampleDepth - 1);
  return EncodeToVector(r);
}
template <class Table> bool RoundTrip(int seed) {
  typename RecordTraits<Table>::Record r;
  Fill(r, seed, 0);
  const auto bytes = EncodeToVector(r);
  const auto back = Decode<Table>(bytes);
  return back && *back == r;
}
template <class Table> std::string LogMarked(std::vector<LogMark>& marks) {
  typename RecordTraits<Table>::Record r;
  MarkSink sink(marks);
  FillMarked(r, sink, 0);
  std::string out;
  AppendLogText(out, r);
  return out;
}
}  // namespace %s
"""


def gen_samples(sf, by_rel, prefix):
    """Sample records and the registry entries of one schema file; one
    translation unit per schema keeps the test kit's build parallel."""
    out = ['// Generated by cmake/VornFbsRecords.py from %s; do not edit.' % sf.rel]
    out.append('#include <string>')
    out.append('#include <type_traits>')
    out.append('#include <vector>')
    out.append('')
    out.append('#include "messages/common/Codec.h"')
    out.append('#include "messages/common/SampleSupport.h"')
    out.append('#include "messages/common/TableRegistry.h"')
    out.append('#include "%s/%s_records.h"' % (prefix, stem(sf.rel)))
    out.append('')
    out.append('namespace VORN::NetPacket::Samples {')
    # every table a sample of this file may nest is filled by its own file
    for other in included_closure(sf, by_rel) + [sf]:
        for t in other.tables:
            out.append('void Fill(%sT& r, int seed, int depth);' % cxx(t))
            out.append('void FillMarked(%sT& r, MarkSink& s, int depth);' % cxx(t))
    if sf.tables:
        ns = 'f_' + samples_id(sf.rel)
        out.append(SAMPLE_TEMPLATES % (ns, ns))
    for t in sf.tables:
        out.append('void Fill(%sT& r, int seed, int depth) {' % cxx(t))
        out.append('  (void)r; (void)seed; (void)depth;')
        out += sample_fill(t)
        out.append('}')
        out.append('void FillMarked(%sT& r, MarkSink& s, int depth) {' % cxx(t))
        out.append('  (void)r; (void)s; (void)depth;')
        out += marked_fill(t)
        out.append('}')
    out.append('')
    ns = 'f_' + samples_id(sf.rel)
    out.append('void AddTables_%s(std::vector<TableInfo>& tables) {' % samples_id(sf.rel))
    out.append('  (void)tables;')
    for t in sf.tables:
        shape = ','.join(shape_of(f) for f in t.fields)
        c = cxx(t)
        out.append('  tables.push_back({"%s", "%s", "%s", %s, %d, "%s", &VerifyUnpack<%s>, &%s::PackSample<%s>, &%s::PackShallow<%s>, &%s::RoundTrip<%s>, &RepackEqual<%s>, &Repack<%s>, &%s::LogMarked<%s>, &VerifyAgrees<%s>});' %
                   (t.full, t.name, sf.rel, 'true' if is_received(t) else 'false', len(t.fields), shape, c, ns, c, ns, c, ns, c, c, c, ns, c, c))
    out.append('}')
    out.append('}  // namespace VORN::NetPacket::Samples')
    return '\n'.join(out) + '\n'


def gen_registry(files):
    out = ['// Generated by cmake/VornFbsRecords.py; do not edit.']
    out.append('#include "messages/common/TableRegistry.h"')
    out.append('')
    out.append('namespace VORN::NetPacket::Samples {')
    for sf in files:
        out.append('void AddTables_%s(std::vector<TableInfo>& tables);' % samples_id(sf.rel))
    out.append('')
    out.append('const std::vector<TableInfo>& AllTables() {')
    out.append('  static const std::vector<TableInfo> tables = [] {')
    out.append('    std::vector<TableInfo> t;')
    for sf in files:
        out.append('    AddTables_%s(t);' % samples_id(sf.rel))
    out.append('    return t;')
    out.append('  }();')
    out.append('  return tables;')
    out.append('}')
    out.append('}  // namespace VORN::NetPacket::Samples')
    return '\n'.join(out) + '\n'


def load_schemas(schema_dir, rels):
    """Parses and resolves the named schema files (sorted), for the generators
    that read the schemas beside the record generator."""
    files = [parse_file(schema_dir, r) for r in sorted(rels)]
    resolve(files)
    return files


def namespace_index(files, ns):
    """The tables of one namespace by name, the schema file of each, and the
    enums of that namespace by name."""
    tables, tables_file, enums = {}, {}, {}
    for sf in files:
        for t in sf.tables:
            if t.ns == ns:
                tables[t.name] = t
                tables_file[t.name] = sf.rel
        for e in sf.enums:
            if e.ns == ns:
                enums[e.name] = e
    return tables, tables_file, enums


def passed_by_value(f):
    """A generated method takes a scalar or enum field by value, the rest by
    move."""
    return f.kind in ('scalar', 'enum')


def row_lines(path):
    """The rows of a rows file: (line number, words), '#' comments and blank
    lines left out."""
    for n, text in enumerate(open(path, encoding='utf-8'), 1):
        text = text.split('#', 1)[0].strip()
        if text:
            yield n, text.split()


def forward_blocks(groups, extra=None):
    """Forward declarations of the given enums and tables, one namespace block
    a group (sorted), each block's names sorted; extra(ns) gives lines to add
    to a block."""
    out = []
    for ns in sorted(groups):
        out.append(ns_open(list(ns)).rstrip())
        for d in sorted(groups[ns], key=lambda d: d.name):
            if isinstance(d, Enum):
                out.append('enum class %s : %s;' % (d.name, enum_base(d)))
            else:
                out.append('struct %sT;' % d.name)
        if extra:
            out += extra(list(ns))
        out.append(ns_close(list(ns)).rstrip())
        out.append('')
    return out


def write_file(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w', encoding='utf-8') as fh:
        fh.write(text)


def main(argv):
    schema_dir, out_dir, prefix = argv[1], argv[2], argv[3]
    rels = sorted(argv[4:])
    try:
        files = load_schemas(schema_dir, rels)
        if UNMARKED:
            raise SchemaError('\nVornFbsRecords: '.join(UNMARKED))
    except SchemaError as e:
        print('VornFbsRecords: ' + str(e), file=sys.stderr)
        return 1
    for sf in files:
        write_file(os.path.join(out_dir, stem(sf.rel) + '_records.h'), gen_header(sf, prefix))
        write_file(os.path.join(out_dir, stem(sf.rel) + '_records.cpp'), gen_source(sf, prefix))
    by_rel = {sf.rel: sf for sf in files}
    for sf in files:
        write_file(os.path.join(out_dir, stem(sf.rel) + '_samples.cpp'), gen_samples(sf, by_rel, prefix))
    write_file(os.path.join(out_dir, 'TableRegistry_generated.cpp'), gen_registry(files))
    write_file(os.path.join(out_dir, 'All.fbs'),
                     ''.join('include "%s";\n' % r for r in rels))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
