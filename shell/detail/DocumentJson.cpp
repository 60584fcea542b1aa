#include "shell/detail/DocumentJson.h"

#include <cmath>
#include <limits>

#include "engine/AssetCatalogue.h"
#include "engine/storage/ApplicationData.h"
#include "runtime/Text.h"
#include "shell/DocumentFormatException.h"

namespace VORN {

DocumentFormatException::~DocumentFormatException() = default;

namespace detail {

namespace {
// Settings documents are shallow; a deeper text is refused before parsing.
constexpr int kMaxDepth = 32;
bool TooDeep(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (inString) {
      if (ch == '\\') ++i;
      else if (ch == '"') inString = false;
    } else if (ch == '"') {
      inString = true;
    } else if (ch == '[' || ch == '{') {
      if (++depth > kMaxDepth) return true;
    } else if (ch == ']' || ch == '}') {
      --depth;
    }
  }
  return false;
}
}  // namespace

DocReader::DocReader(std::string doc, std::string_view text) : doc_(std::move(doc)) {
  if (TooDeep(text)) throw DocumentFormatException(doc_ + ": the document is nested too deeply");
  owned_ = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (owned_.is_discarded()) throw DocumentFormatException(doc_ + ": the document is not valid JSON");
  if (!owned_.is_object()) throw DocumentFormatException(doc_ + ": the document must be a JSON object");
  obj_ = &owned_;
}

DocReader::DocReader(std::string doc, const nlohmann::json& object, std::string path)
    : doc_(std::move(doc)), path_(std::move(path)), obj_(&object) {
  if (!object.is_object()) throw DocumentFormatException(doc_ + ": member \"" + path_ + "\" must be an object");
}

const nlohmann::json* DocReader::Member(std::string_view name) const {
  auto it = obj_->find(name);
  if (it != obj_->end()) return &*it;
  if (!caseInsensitive_) return nullptr;
  const std::string lower = runtime::ToLowerInvariant(name);
  for (auto i = obj_->begin(); i != obj_->end(); ++i) {
    if (runtime::ToLowerInvariant(i.key()) == lower) return &*i;
  }
  return nullptr;
}

void DocReader::Fail(std::string_view name, std::string_view what) const {
  std::string member = path_.empty() ? std::string(name) : path_ + "." + std::string(name);
  throw DocumentFormatException(doc_ + ": member \"" + member + "\" " + std::string(what));
}

void DocReader::Read(std::string_view name, bool& out) const {
  const auto* m = Member(name);
  if (!m) return;
  if (!m->is_boolean()) Fail(name, "must be true or false");
  out = m->get<bool>();
}

void DocReader::Read(std::string_view name, int32_t& out) const {
  int64_t wide = out;
  Read(name, wide);
  if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max()) {
    Fail(name, "is out of the 32-bit range");
  }
  out = static_cast<int32_t>(wide);
}

void DocReader::Read(std::string_view name, int64_t& out) const {
  const auto* m = Member(name);
  if (!m) return;
  if (m->is_number_unsigned()) {
    const auto u = m->get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) Fail(name, "is out of the 64-bit range");
    out = static_cast<int64_t>(u);
    return;
  }
  if (!m->is_number_integer()) Fail(name, "must be a whole number");
  out = m->get<int64_t>();
}

void DocReader::Read(std::string_view name, float& out) const {
  const auto* m = Member(name);
  if (!m) return;
  if (!m->is_number()) Fail(name, "must be a number");
  const double d = m->get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) Fail(name, "is out of the float range");
  out = static_cast<float>(d);
}

void DocReader::Read(std::string_view name, std::string& out) const {
  const auto* m = Member(name);
  if (!m) return;
  if (m->is_null()) {
    out.clear();
    return;
  }
  if (!m->is_string()) Fail(name, "must be a text");
  out = m->get<std::string>();
}

void DocReader::Read(std::string_view name, std::vector<int64_t>& out) const {
  const auto* m = Member(name);
  if (!m) return;
  if (!m->is_array()) Fail(name, "must be a list of whole numbers");
  std::vector<int64_t> values;
  for (const auto& v : *m) {
    if (v.is_number_unsigned() && v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
      values.push_back(static_cast<int64_t>(v.get<uint64_t>()));
    } else if (v.is_number_integer() && !v.is_number_unsigned()) {
      values.push_back(v.get<int64_t>());
    } else {
      Fail(name, "must be a list of whole numbers");
    }
  }
  out = std::move(values);
}

void DocReader::Read(std::string_view name, std::vector<std::string>& out) const {
  const auto* m = Member(name);
  if (!m) return;
  if (!m->is_array()) Fail(name, "must be a list of texts");
  std::vector<std::string> values;
  for (const auto& v : *m) {
    if (!v.is_string()) Fail(name, "must be a list of texts");
    values.push_back(v.get<std::string>());
  }
  out = std::move(values);
}

void DocReader::Read(std::string_view name, engine::Color& out) const {
  const auto* m = Member(name);
  if (!m) return;
  if (!m->is_array() || m->size() != 4) Fail(name, "must be a colour [r, g, b, a]");
  float c[4];
  for (size_t i = 0; i < 4; ++i) {
    const auto& v = (*m)[i];
    if (!v.is_number()) Fail(name, "must be a colour [r, g, b, a]");
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) Fail(name, "has a component out of range");
    c[i] = static_cast<float>(d);
  }
  out = engine::Color(c[0], c[1], c[2], c[3]);
}

bool DocReader::Group(std::string_view name, const nlohmann::json*& out) const {
  out = Member(name);
  if (!out) return false;
  if (!out->is_object()) Fail(name, "must be an object");
  return true;
}

bool ReadBuiltInDocument(std::string_view name, std::string_view resourcePath, std::string& text,
                         std::string& error) {
  const std::string path = std::string(resourcePath) + ".json";
  std::string readError;
  if (engine::DataFolder(engine::AssetCatalogue::contentFolder()).ReadAllText(path, text, &readError)) return true;
  error = std::string(name) + ": cannot read \"" + path + "\": " + readError;
  return false;
}

}  // namespace detail
}  // namespace VORN
