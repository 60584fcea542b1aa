/*
 * Reads a source tree as plain text, with no compiler, and works out which engine-typed classes
 * exist and which of them the code adds. ScanSources blanks comments, literals and directives with
 * StripCode, cuts the rest into tokens, and records classes and templates from every file before
 * it resolves any use. Then it grows the set of adding templates until it stops changing, and
 * finally matches uses of those templates against the recorded classes. That order matters,
 * because a name counts as added only if it is already in the class map. Tokens are views into
 * each file's stripped text, so that text must stay in place throughout.
 */
#include "tests/e2e/ContentCensus.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <fstream>
#include <sstream>
#include <string_view>

namespace vorn::e2e {

namespace fs = std::filesystem;

namespace {

// The cast is needed because isalnum is undefined for negative char values, which bytes outside
// ASCII can be.
bool IsIdent(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The folders of the source tree that hold no client code.
bool Skipped(const std::string& top) {
  // Compared with the first path component only, so a deeper folder called "tests" is still read.
  // The prefix test on "build" also covers names such as "build-debug".
  static const std::set<std::string> skipped = {"tests", "fuzz", "bench", "docs", "cmake", "third_party"};
  return top.empty() || top[0] == '.' || top.starts_with("build") || skipped.count(top) > 0;
}

// Names and single punctuation marks ("::" is one), numbers as names.
struct Tokens {
  // Views into the string given to Tokenize, which must outlive them and must not be moved or
  // changed.
  std::vector<std::string_view> t;
  // An index past the end yields an empty view, which equals no token and is no name. The scanners
  // rely on this to look ahead (k[i + 3]) and, through unsigned wraparound, behind (k[i - 1] at 0)
  // without bounds checks.
  std::string_view operator[](size_t i) const { return i < t.size() ? t[i] : std::string_view(); }
  size_t size() const { return t.size(); }
};

Tokens Tokenize(const std::string& text) {
  Tokens out;
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const char c = text[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (IsIdent(c)) {
      size_t j = i;
      while (j < n && IsIdent(text[j])) ++j;
      out.t.emplace_back(text.data() + i, j - i);
      i = j;
    } else if (c == ':' && i + 1 < n && text[i + 1] == ':') {
      // Kept as one token so that a single ":" can only be a base clause, an access label or the
      // like, not half of a scope operator.
      out.t.emplace_back(text.data() + i, 2);
      i += 2;
    } else {
      // One character at a time, so ">>" becomes two tokens and nested angle lists close one by
      // one.
      out.t.emplace_back(text.data() + i, 1);
      ++i;
    }
  }
  return out;
}

// Rejects tokens that start with a digit, but lets keywords through; callers that care exclude
// those themselves.
bool IsName(std::string_view w) { return !w.empty() && (std::isalpha(static_cast<unsigned char>(w[0])) || w[0] == '_'); }

// From the opening token at `open`, the index just past its match (npos when
// none). An angle list stops at a brace or semicolon: a comparison is no list.
size_t Match(const Tokens& k, size_t open) {
  // Only the opening token's own kind is counted, and other brackets are passed over. For "< A < B
  // > >" the depth runs 1, 2, 1, 0 and the result is 6, one past the last token.
  const std::string_view o = k[open];
  const std::string_view c = o == "{" ? "}" : o == "(" ? ")" : ">";
  int depth = 0;
  for (size_t i = open; i < k.size(); ++i) {
    if (k[i] == o) ++depth;
    if (k[i] == c && --depth == 0) return i + 1;
    if (o == "<" && (k[i] == "{" || k[i] == ";" || k[i] == "}")) return std::string::npos;
  }
  return std::string::npos;
}

// The arguments of the angle list opening at `open`, each reduced to its last
// name ("const ns::Foo*" is "Foo").
std::vector<std::string> Arguments(const Tokens& k, size_t open, size_t close) {
  std::vector<std::string> out;
  std::string last;
  int depth = 0;
  // `close` is one past the closing token, as Match returns it, so the loop stops before that
  // token. "<const ns::Foo*, Bar<Baz>>" gives "Foo" and "Bar": Baz sits at depth 1 and does not
  // replace Bar. An argument without a name, such as a number, gives an empty string, so positions
  // are kept.
  for (size_t i = open + 1; i + 1 < close; ++i) {
    const std::string_view w = k[i];
    if (w == "<" || w == "(") ++depth;
    if (w == ">" || w == ")") --depth;
    if (depth == 0 && w == ",") {
      out.push_back(last);
      last.clear();
    } else if (depth == 0 && IsName(w) && w != "const" && w != "typename" && w != "class" && w != "struct") {
      last = std::string(w);
    }
  }
  out.push_back(last);
  return out;
}

struct Template {
  std::string name;
  std::vector<std::string> params;
  // Points into a File owned by ScanSources, so a Template must not outlive the scan's file list.
  const Tokens* tokens = nullptr;
  size_t begin = 0, end = 0;  // its body
};

// Each use `name<...>` in [begin, end) of a name in `names`, with its arguments.
template <class F>
void EachUse(const Tokens& k, size_t begin, size_t end, const std::set<std::string>& names, F&& use) {
  // Advances one token at a time rather than jumping past a match, so a use nested inside
  // another's argument list is visited too.
  for (size_t i = begin; i + 1 < end; ++i) {
    if (k[i + 1] != "<" || !IsName(k[i]) || !names.count(std::string(k[i]))) continue;
    const size_t close = Match(k, i + 1);
    if (close == std::string::npos || close > end) continue;
    use(Arguments(k, i + 1, close));
  }
}

std::vector<std::string> Params(const Tokens& k, size_t open, size_t close) {
  std::vector<std::string> names;
  // Only type parameters are gathered: "int N" is passed over, and the dots of "class... Ts" are
  // skipped to reach Ts.
  for (size_t i = open + 1; i < close; ++i) {
    if (k[i] != "class" && k[i] != "typename") continue;
    size_t j = i + 1;
    while (k[j] == ".") ++j;
    if (IsName(k[j])) names.emplace_back(k[j]);
  }
  return names;
}

// Every template of the file with its type parameters and body: functions and
// class templates by name, generic lambdas by the name they are given
// ("auto entry = [..]<class E>(E*) {...}").
void Templates(const Tokens& k, std::vector<Template>& out) {
  for (size_t i = 0; i + 1 < k.size(); ++i) {
    if (k[i] == "template" && k[i + 1] == "<") {
      const size_t close = Match(k, i + 1);
      if (close == std::string::npos) continue;
      Template tpl{{}, Params(k, i + 1, close), &k};
      // With two template heads in a row, as for a member template defined outside its class, the
      // outer one is dropped and the loop reaches the inner one by itself.
      if (k[close] == "template") continue;
      const bool isClass = k[close] == "class" || k[close] == "struct";
      if (isClass) tpl.name = std::string(k[close + 1]);
      std::string_view last;
      int parens = 0;
      size_t j = close;
      // Walks from the parameter list to the body. A function's name is the last name before the
      // first parenthesis, so "T* Make(Foo* f) {" gives Make. Later parentheses cannot replace it,
      // because the name is no longer empty.
      for (; j < k.size(); ++j) {
        if (parens == 0 && k[j] == "<") {
          const size_t m = Match(k, j);
          // Jumps over an angle list so that its contents are not taken for the name; the loop's
          // own increment supplies the missing step. A "<" without a match is treated as an
          // ordinary token.
          if (m != std::string::npos) j = m - 1;
          continue;
        }
        if (k[j] == "(") {
          if (parens == 0 && !isClass && tpl.name.empty()) tpl.name = std::string(last);
          ++parens;
        }
        if (k[j] == ")") --parens;
        if (parens == 0 && (k[j] == ";" || k[j] == "{")) break;
        if (parens == 0 && IsName(k[j])) last = k[j];
      }
      // A declaration that ends in a semicolon has no body to search, so it is not recorded.
      if (k[j] != "{" || tpl.name.empty()) continue;
      tpl.begin = j;
      tpl.end = Match(k, j);
      if (tpl.end != std::string::npos) out.push_back(std::move(tpl));
    } else if (IsName(k[i]) && k[i + 1] == "=" && k[i + 2] == "[") {
      size_t j = i + 3;
      while (j < k.size() && k[j] != "]") ++j;
      if (k[j + 1] != "<") continue;
      const size_t close = Match(k, j + 1);
      if (close == std::string::npos) continue;
      size_t body = close;
      while (body < k.size() && k[body] != "{" && k[body] != ";") ++body;
      if (k[body] != "{") continue;
      const size_t end = Match(k, body);
      if (end != std::string::npos) out.push_back({std::string(k[i]), Params(k, j + 1, close), &k, body, end});
    }
  }
}

// Whether the class body [open, close) declares a pure function or only
// non-public constructors (the type macro leaves the access private after it).
bool Abstract(const Tokens& k, size_t open, size_t close, std::string_view name, bool isStruct) {
  bool isPublic = isStruct;
  int constructors = 0, publicConstructors = 0;
  int depth = 0;
  // Depth 0 is the class's own level. Method bodies, nested classes and parameter lists lie deeper
  // and are ignored.
  for (size_t i = open + 1; i + 1 < close; ++i) {
    const std::string_view w = k[i];
    if (w == "{" || w == "(") ++depth;
    if (w == "}" || w == ")") --depth;
    if (depth == 0 && w == ")") {
      // The parenthesis just closed may end a method's parameter list. Its qualifiers are skipped
      // so that "() const = 0;" is recognised as well as "() = 0;".
      size_t j = i + 1;
      while (k[j] == "const" || k[j] == "noexcept" || k[j] == "override" || k[j] == "final") ++j;
      if (k[j] == "=" && k[j + 1] == "0" && k[j + 2] == ";") return true;
    }
    if (depth != 0) continue;
    if ((w == "public" || w == "protected" || w == "private") && k[i + 1] == ":") {
      isPublic = w == "public";
    } else if (w.starts_with("VORN_ENGINE_TYPE") || w == "VORN_ENGINE_ROOT_TYPE") {
      isPublic = false;
    } else if (w == name && k[i + 1] == "(" && k[i - 1] != "~" && k[i - 1] != "::" && k[i - 1] != ".") {
      const size_t after = Match(k, i + 1);
      // A deleted constructor makes nothing, so it counts neither as a constructor nor as a public
      // one.
      const bool deleted = after != std::string::npos && k[after] == "=" && k[after + 1] == "delete";
      if (!deleted) {
        ++constructors;
        if (isPublic) ++publicConstructors;
      }
    }
  }
  // One protected constructor gives counts of 1 and 0, hence abstract. A class that writes no
  // constructor gives 0 and 0 and is not, since the language supplies a public one.
  return constructors > 0 && publicConstructors == 0;
}

// The names inside "#if VORN_DEVELOPER_BUILD" blocks (up to their #else or
// #endif), read from the stripped text line by line beside the directives.
void DeveloperNames(const std::string& raw, const std::string& stripped, std::set<std::string>& out) {
  // Directives are read from the raw text because StripCode blanks them, while names come from the
  // stripped text at the same offsets. Both strings must therefore have equal length.
  std::vector<bool> stack;  // per open #if: whether it collects
  size_t at = 0;
  while (at < raw.size()) {
    const size_t end = std::min(raw.find('\n', at), raw.size());
    const std::string_view line(raw.data() + at, end - at);
    const size_t hash = line.find_first_not_of(" \t");
    if (hash != std::string_view::npos && line[hash] == '#') {
      std::string_view d = line.substr(hash + 1);
      d.remove_prefix(std::min(d.find_first_not_of(" \t"), d.size()));
      if (d.starts_with("if")) {
        // "#ifdef" and "#ifndef" are pushed too, as not collecting, so that each #endif pops its
        // own entry.
        stack.push_back(d.starts_with("if VORN_DEVELOPER_BUILD"));
      } else if ((d.starts_with("else") || d.starts_with("elif")) && !stack.empty()) {
        stack.back() = false;
      } else if (d.starts_with("endif") && !stack.empty()) {
        stack.pop_back();
      }
    } else if (std::find(stack.begin(), stack.end(), true) != stack.end()) {
      const std::string_view code(stripped.data() + at, end - at);
      for (size_t i = 0; i < code.size();) {
        if (!IsIdent(code[i])) {
          ++i;
          continue;
        }
        size_t j = i;
        while (j < code.size() && IsIdent(code[j])) ++j;
        out.emplace(code.substr(i, j - i));
        i = j;
      }
    }
    at = end + 1;
  }
}

}  // namespace

std::string StripCode(const std::string& text) {
  std::string out = text;
  const size_t n = out.size();
  size_t i = 0;
  bool lineStart = true;
  // Newlines survive blanking, so line boundaries match the raw text, as DeveloperNames needs.
  auto blank = [&](size_t from, size_t to) {
    for (size_t k = from; k < to && k < n; ++k)
      if (out[k] != '\n') out[k] = ' ';
  };
  while (i < n) {
    const char ch = out[i];
    if (ch == '\n') {
      lineStart = true;
      ++i;
      continue;
    }
    if (lineStart && ch == '#') {
      // A directive, with its continued lines: no code of the client's.
      size_t end = i;
      while (end < n && (out[end] != '\n' || (end > 0 && out[end - 1] == '\\'))) ++end;
      blank(i, end);
      i = end;
      continue;
    }
    if (!std::isspace(static_cast<unsigned char>(ch))) lineStart = false;
    if (ch == '/' && i + 1 < n && out[i + 1] == '/') {
      const size_t end = out.find('\n', i);
      blank(i, end == std::string::npos ? n : end);
      i = end == std::string::npos ? n : end;
    } else if (ch == '/' && i + 1 < n && out[i + 1] == '*') {
      const size_t end = out.find("*/", i + 2);
      blank(i, end == std::string::npos ? n : end + 2);
      i = end == std::string::npos ? n : end + 2;
    } else if (ch == 'R' && i + 1 < n && out[i + 1] == '"' && (i == 0 || !IsIdent(out[i - 1]))) {
      const size_t paren = out.find('(', i + 2);
      if (paren == std::string::npos) break;
      // The closing mark repeats the delimiter: for R"x(a)x" the search is for )x" and a plain )"
      // inside the literal does not end it.
      const std::string close = ")" + out.substr(i + 2, paren - i - 2) + "\"";
      const size_t end = out.find(close, paren);
      blank(paren, end == std::string::npos ? n : end);
      i = end == std::string::npos ? n : end + close.size();
    } else if (ch == '"' || (ch == '\'' && (i == 0 || !std::isxdigit(static_cast<unsigned char>(out[i - 1]))))) {
      size_t k = i + 1;
      while (k < n && out[k] != ch && out[k] != '\n') k += out[k] == '\\' ? 2 : 1;
      blank(i + 1, k);
      i = k + 1;
    } else {
      ++i;
    }
  }
  return out;
}

bool SourceCensus::IsComponent(const std::string& name) const {
  std::string at = name;
  // Climbs one parent per step. The limit of 64 ends the walk if names without namespaces form a
  // loop.
  for (int steps = 0; steps < 64; ++steps) {
    if (at == "Component") return true;
    const auto it = classes.find(at);
    if (it == classes.end()) return false;
    at = it->second.parent;
  }
  return false;
}

std::vector<std::string> SourceCensus::Derived(const std::string& name) const {
  std::vector<std::string> out;
  for (const auto& [n, c] : classes)
    if (c.parent == name) out.push_back(n);
  return out;
}

SourceCensus ScanSources(const fs::path& root, const std::set<std::string>& registrars) {
  SourceCensus census;
  struct File {
    std::string path, text;
    Tokens tokens;
  };
  // Each File has its own heap allocation so that growing the vector moves neither the text its
  // tokens view nor the Tokens that templates point to.
  std::vector<std::unique_ptr<File>> files;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    const fs::path rel = fs::relative(it->path(), root);
    if (it->is_directory() && it.depth() == 0 && Skipped(rel.begin()->string())) {
      // Without this the iterator would still descend into the folder on its next increment.
      it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file()) continue;
    const std::string ext = it->path().extension().string();
    if (ext != ".h" && ext != ".cpp" && ext != ".inc") continue;
    std::ifstream in(it->path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (ext == ".inc") {
      const std::string stripped = StripCode(text.str());  // the tokens view it
      const Tokens rows = Tokenize(stripped);
      // A row starts the file or follows a closing parenthesis, so "ROW(A, 1) ROW(B, 2)" gives A
      // and B, while a call inside a row's arguments follows another token and is passed over.
      for (size_t i = 0; i + 2 < rows.size(); ++i)
        if (IsName(rows[i]) && rows[i + 1] == "(" && IsName(rows[i + 2]) && (i == 0 || rows[i - 1] == ")"))
          census.rowClasses.emplace(rows[i + 2]);
      continue;
    }
    auto file = std::make_unique<File>();
    file->path = rel.generic_string();
    file->text = StripCode(text.str());
    DeveloperNames(text.str(), file->text, census.developerOnly);
    file->tokens = Tokenize(file->text);
    files.push_back(std::move(file));
  }

  std::vector<Template> templates;
  for (const auto& file : files) {
    const Tokens& k = file->tokens;
    // Class heads: "class Name [final] [: bases] {", by the brace they open.
    std::map<size_t, std::pair<std::string_view, bool>> heads;
    for (size_t i = 0; i + 2 < k.size(); ++i) {
      // A template parameter or forward declaration also starts with "class Name", but no brace
      // follows it, so it makes no head.
      if ((k[i] != "class" && k[i] != "struct") || !IsName(k[i + 1]) || (i > 0 && k[i - 1] == "enum")) continue;
      size_t j = i + 2;
      if (k[j] == "final") ++j;
      if (k[j] == ":") {
        while (j < k.size() && k[j] != "{" && k[j] != ";" && k[j] != ")") ++j;
      }
      if (k[j] == "{") heads[j] = {k[i + 1], k[i] == "struct"};
    }
    std::vector<std::pair<size_t, bool>> open;  // brace index, is a class head
    for (size_t i = 0; i < k.size(); ++i) {
      if (k[i] == "{") open.emplace_back(i, heads.count(i) > 0);
      if (k[i] == "}" && !open.empty()) open.pop_back();
      if (!k[i].starts_with("VORN_ENGINE_TYPE") || k[i + 1] != "(" || !IsName(k[i + 2]) || k[i + 3] != ",") continue;
      SourceClass c;
      c.name = std::string(k[i + 2]);
      for (size_t j = i + 4; j < k.size() && k[j] != "," && k[j] != ")"; ++j)
        if (IsName(k[j])) c.parent = std::string(k[j]);
      c.file = file->path;
      if (k[i] == "VORN_ENGINE_TYPE_NAMED") {
        size_t comma = i + 4;
        while (comma < k.size() && k[comma] != "," && k[comma] != ")") ++comma;
        // The third argument decides: a string literal begins with a quote, which is no name,
        // while an expression beginning with a name marks the type name as computed.
        c.computedName = k[comma] == "," && IsName(k[comma + 1]);
      }
      if (c.file.starts_with("tools/")) census.developerOnly.insert(c.name);
      // Finds the innermost class around the macro, passing over braces that open something else.
      // If that class has a different name, `abstract` stays false.
      for (auto at = open.rbegin(); at != open.rend(); ++at) {
        if (!at->second) continue;
        const auto& [headName, isStruct] = heads.at(at->first);
        const size_t close = Match(k, at->first);
        if (headName == c.name && close != std::string::npos)
          c.abstract = Abstract(k, at->first, close, headName, isStruct);
        break;
      }
      // The first declaration of a name wins; a later one with the same name is dropped.
      census.classes.emplace(c.name, std::move(c));
    }
    Templates(k, templates);
  }

  // Adders, to a fixed point: a template handing one of its parameters to an
  // adder adds it too.
  auto addsBy = [](const Template& tpl, const std::set<std::string>& adders) {
    bool found = false;
    EachUse(*tpl.tokens, tpl.begin, tpl.end, adders, [&](const std::vector<std::string>& args) {
      for (const std::string& a : args)
        for (const std::string& p : tpl.params)
          if (a == p) found = true;
    });
    return found;
  };
  auto adds = [&](const Template& tpl) { return addsBy(tpl, census.adders); };
  census.adders = {"AddComponent"};
  // Repeats because a template may be listed before the adder it relies on. If A hands its
  // parameter to B and B to AddComponent, with A listed first, pass one finds B, pass two finds A
  // and pass three changes nothing.
  for (bool grew = true; grew;) {
    grew = false;
    for (const Template& tpl : templates) {
      if (census.adders.count(tpl.name) || registrars.count(tpl.name) || !adds(tpl)) continue;
      census.adders.insert(tpl.name);
      grew = true;
    }
  }
  // Registrars join the set only for this check, so one that merely hands its parameter to another
  // registrar is also seen.
  std::set<std::string> withRegistrars = census.adders;
  withRegistrars.insert(registrars.begin(), registrars.end());
  for (const Template& tpl : templates)
    if (registrars.count(tpl.name) && addsBy(tpl, withRegistrars)) census.registrarsSeen.insert(tpl.name);
  // The classes of widget members ("Ref<UIText> label;"), by member name, for
  // the adders that take a member and build its class ("f.Field("x", &T::label)").
  std::map<std::string, std::set<std::string>> memberClasses;
  for (const auto& file : files) {
    const Tokens& k = file->tokens;
    for (size_t i = 0; i + 1 < k.size(); ++i) {
      if (k[i] != "Ref" || k[i + 1] != "<") continue;
      const size_t close = Match(k, i + 1);
      if (close == std::string::npos) continue;
      const std::vector<std::string> args = Arguments(k, i + 1, close);
      // Tokens left over from an enclosing list are stepped over, so "std::vector<Ref<UIText>>
      // labels;" still maps labels to UIText. A function returning a Ref stops at its parenthesis
      // and records nothing.
      for (size_t j = close; j < close + 6 && j + 1 < k.size(); ++j) {
        if (IsName(k[j]) && (k[j + 1] == ";" || k[j + 1] == "=" || k[j + 1] == "{")) {
          if (!args.empty()) memberClasses[std::string(k[j])].insert(args.back());
          break;
        }
        if (k[j] != ">" && k[j] != "," && !IsName(k[j])) break;
      }
    }
  }
  for (const auto& file : files) {
    const Tokens& k = file->tokens;
    for (size_t i = 0; i + 1 < k.size(); ++i) {
      if (k[i + 1] != "<" || !IsName(k[i]) || !census.adders.count(std::string(k[i]))) continue;
      const size_t close = Match(k, i + 1);
      if (close == std::string::npos) continue;
      // The class lookup drops template parameters such as T and other arguments that name no
      // recorded class.
      for (const std::string& a : Arguments(k, i + 1, close))
        if (census.classes.count(a)) census.added.insert(a);
    }
    for (size_t i = 0; i + 3 < k.size(); ++i) {
      if (k[i + 1] != "(" || !census.adders.count(std::string(k[i]))) continue;
      const size_t end = Match(k, i + 1);
      if (end == std::string::npos) continue;
      // A generic lambda given its class as a typed null: "entry(static_cast<X*>(nullptr), ...)".
      if (k[i + 2] == "static_cast" && k[i + 3] == "<") {
        const size_t close = Match(k, i + 3);
        if (close != std::string::npos && k[close] == "(" && k[close + 1] == "nullptr") {
          const std::vector<std::string> args = Arguments(k, i + 3, close);
          if (!args.empty() && census.classes.count(args[0])) census.added.insert(args[0]);
        }
      }
      // A member whose class the adder builds.
      for (size_t j = i + 2; j + 3 < end; ++j) {
        // Members are matched by name alone, whatever stands before "::". If two classes have a
        // `label` of different widget types, both types are counted as added.
        if (k[j] != "&" || !IsName(k[j + 1]) || k[j + 2] != "::" || !IsName(k[j + 3])) continue;
        const auto member = memberClasses.find(std::string(k[j + 3]));
        if (member == memberClasses.end()) continue;
        for (const std::string& c : member->second)
          if (census.classes.count(c)) census.added.insert(c);
      }
    }
  }
  return census;
}

}  // namespace vorn::e2e
