/*
 * Splits a packed mark index into two numbers and turns each into a picture and a colour name
 * through the loaded tables, which therefore must be filled first.
 */
#include "tools/design/GuildMarkConvert.h"

#include "tables/TableManager.h"
#include "tables/detail/Rows.h"
#include "tables/gen/cAssetTable.h"
#include "tables/gen/cGuildMarkColor.h"
#include "tables/gen/cGuildResourceTable.h"

namespace VORN::Tool {

namespace {

GuildMarkPart ConvertPart(int32_t part) {
  GuildMarkPart p;
  // Truncating division and remainder, as the viewer computes them.
  p.crestKey = part / 100 * 100;
  p.colorKey = part % 100;
  const auto crest = detail::Row(TableManager::guildResourceTable(), int64_t{p.crestKey});
  if (!crest) return p;
  p.hasCrest = true;
  const auto asset = detail::Row(TableManager::assetTable(), crest->GUILD_IMAGE_ASSETKEY.str());
  p.name = asset ? asset->ASSET_NAME.str() : "Error";
  const auto color = detail::Row(TableManager::guildMarkColorTable(), int64_t{p.colorKey});
  p.color = color ? color->MARK_COLOR.str() : "Error";
  return p;
}

}  // namespace

GuildMarkTexts ConvertGuildMark(int32_t markIdx) {
  // For 9994652 the icon part is 305, crest 300 with colour 5, and the background part is 412,
  // crest 400 with colour 12.
  return {ConvertPart(markIdx >> 15), ConvertPart(markIdx & 0x7FFF)};
}

std::string GuildMarkPatchFile(const std::string& dataDir) {
  std::string dir = dataDir;
  for (char& c : dir)
    if (c == '\\') c = '/';
  const size_t slash = dir.rfind('/');
  // "C:\Game\Data" gives "C:/Game/Resource/PatchTable.bytes"; a name without any slash gives a
  // relative path.
  return (slash == std::string::npos ? std::string() : dir.substr(0, slash + 1)) + "Resource/PatchTable.bytes";
}

}  // namespace VORN::Tool
