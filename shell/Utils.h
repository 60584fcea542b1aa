#pragma once
// The game's class-level operations beside the framework's Utils: the one way
// the client tells the player something (message panel, server and web
// errors, the fixed dialogs), and the game's text, name and stat rules.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Utils.h"
#include "messages/common/Enums_generated.h"
#include "engine/math/Vector3.h"
#include "runtime/DateTime.h"
#include "runtime/Dictionary.h"
#include "runtime/Format.h"
#include "shell/PopupServices.h"
#include "tables/gen/Enums.h"

namespace engine {
class Button;
class GameObject;
class InputField;
class Mesh;
class Transform;
struct NavMeshTriangulation;
struct Ray;
}  // namespace engine

namespace VORN {

namespace tbl {
struct cItemBasicTable_Record;
}

// The rule a hero list is ordered by before its common keys.
enum class eCharacterSortType : int32_t { NONE = 0, PVP = 1, GUILD_BATTLE = 2, SCOUT = 3 };

class Utils : public Arvelin::Utils {
 public:
  static void SetPopupServices(std::shared_ptr<PopupServices> services);
  static PopupServices& Popups();

  // A web reply as the popups see it: its status, whether it decoded, and
  // the side server it came from.
  struct HttpResult {
    int32_t ErrorCode = 0;
    bool hasProtocol = false;
    eWebServerType serverType = eWebServerType::ARENA;
  };

  // False for SUCCESS; otherwise logs, shows the message (not for
  // INVALID_PID) and answers true.
  static bool OpenErrorMsg(eNetResultType result_);
  // True when an error was shown.
  static bool OpenHttpErrorCode(const HttpResult& result_);

  static void OpenMsg(std::string_view strKey_, std::span<const runtime::FormatArg> args = {});
  static void OpenMsg(std::string_view strKey_, std::initializer_list<runtime::FormatArg> args) {
    OpenMsg(strKey_, std::span<const runtime::FormatArg>(args.begin(), args.size()));
  }
  static void OpenMsg(bool isAutoClose, std::string_view strKey_, std::span<const runtime::FormatArg> args = {});
  static void OpenClientMsg(bool isAutoClose, std::string_view strKey_, std::span<const runtime::FormatArg> args = {});
  static void CloseMsg();

  static void OpenUIPopup_YesNo(std::function<void(bool)> result_, std::string_view contents_,
                                std::span<const runtime::FormatArg> args = {});
  static void OpenUIPopUp_CancelOK(std::string contents_, std::function<void(eDialogButtonType)> onAnswer_,
                                   std::string_view title);
  static void OpenUIPopUp_WebServerDisconnect(std::string_view address_, eWebServerType serverType_,
                                              int32_t uwrResult_, int32_t httpResponseCode_, std::string_view error_,
                                              std::function<void()> onClose_);
  static void OpenUIPopup_UpdateClient();
  static void OpenUIPopUp_RODOZONotice();
  static void OpenUIPopUp_MaintenanceNotice(std::string_view contents_);
  static void OpenUIPopup_GameQuit();
  static void OpenUIPopup_Check(std::string_view contents_, std::span<const runtime::FormatArg> args = {});
  static void OpenUIPopup_MoveShop(int64_t itemIndex_);
  // A confirmation the player may silence until the next daily reset.
  static void OpenCheckBoxPopup(const std::string& configKey_, std::string title_, std::string contents_,
                                eDialogButtonType buttonType_, std::function<void()> clickAct_);
  // Binds a dungeon charge-ticket button to the charge items of a map limit
  // (limitMapIndex_), or of the current map's when 0 (then hidden without any).
  static void OpenPopup_DugeonChargeTicket(engine::Button& uibutton_, int64_t limitMapIndex_,
                                           std::function<void()> action_);

  // ---- Stats. A stat map is ability type (as int) to its total.
  using StatMap = runtime::Dictionary<int32_t, float>;
  // Type 0 does nothing; a type the map lacks is added only with isEmptyCaseAdd_.
  static void AddStat(StatMap& dictionary_, bool isEmptyCaseAdd_, eNetAbilityType type_, float value_);
  static void AddStat(StatMap& dictionary_, bool isEmptyCaseAdd_, int32_t type_, float value_);
  static void AddSkillStat(StatMap& dictionary_, bool isEmptyCaseAdd_, int64_t skillIndex_, int32_t skillLevel_);
  static void SetGuildAbilityStat(StatMap& dictionary_, bool isEmptyCaseAdd_, int64_t skillIdx_);
  template <class TList>
  static void RefreshCharBattlePowers(const TList* list_, bool isEventCall_) {
    if (!list_) return;
    for (const auto& hero : *list_)
      if (hero) hero->RefreshBattlePower(isEventCall_);
  }

  // ---- Hero order: negative puts x_ first. Heroes are the client state's
  // cCharacterData (any type with _uid, _characterIndex, _level and
  // BattlePower()). The deck rules can make the order intransitive: sort
  // with runtime::IntroSort, never std::sort.
  struct CharacterSortKey {
    uint64_t uid = 0;
    int64_t characterIndex = 0;
    int32_t level = 0;
    int64_t battlePower = 0;
  };
  static int SortCharacterData(const CharacterSortKey* x_, const CharacterSortKey* y_, bool isCharNoneType_,
                               int orderType, bool ascending, bool IsUseCharacterSort, eCharacterSortType sortType_);
  template <class THero>
  static int SortCharacterData(const std::shared_ptr<THero>& x_, const std::shared_ptr<THero>& y_,
                               bool isCharNoneType_, int orderType, bool ascending, bool IsUseCharacterSort,
                               eCharacterSortType sortType_) {
    if (!x_ || !y_) return 0;
    const CharacterSortKey x = KeyOf(*x_), y = KeyOf(*y_);
    return SortCharacterData(&x, &y, isCharNoneType_, orderType, ascending, IsUseCharacterSort, sortType_);
  }

  // The item's name in its grade colour (or in strGradeColor when given),
  // with the bound mark for bound items.
  static std::string GetItemName(const tbl::cItemBasicTable_Record& itemTable, std::string_view strGradeColor);

  // ---- Reset moments, all in UTC.
  // A time of day as "H:mm" or "H:mm:ss", alone or after a date
  // ("yyyy-MM-dd HH:mm:ss"); nothing when the text does not read as one.
  static std::optional<runtime::TimeSpan> ReadTimeOfDay(std::string_view text);
  // "SYSTEM_RESET_TIME" as a time of day; midnight, logged, when it does not read.
  static runtime::TimeSpan SystemResetTimeOfDay();
  static runtime::DateTime SetResetTime(eNetShopBuylimitResetType type_, std::string_view startTime_);
  static runtime::DateTime SetResetTime(eNetShopBuylimitResetType type_, int32_t value);
  static runtime::DateTime SetResetTime(ePeriodType type_, int32_t value);
  static runtime::DateTime SetResetTime(ePeriodType type_, runtime::DateTime dataTime_);

  // ---- Guild marks: (bgIdx + bgColorIdx) | (iconIdx + iconColorIdx) << 15,
  // packed in unsigned arithmetic. TMark is the guild model's sGuildMarkData.
  static int32_t PackGuildMark(int32_t iconIdx, int32_t iconColorIdx, int32_t bgIdx, int32_t bgColorIdx);
  struct GuildMarkParts {
    int32_t iconIdx = 0, iconColorIdx = 0, bgIdx = 0, bgColorIdx = 0;
  };
  // An index below 1 is logged and gives all zeros.
  static GuildMarkParts UnpackGuildMark(int32_t markIdx_);
  template <class TMark>
  static int32_t ConvertGuildMarkDataToIndex(const TMark& markData_) {
    return PackGuildMark(markData_.iconIdx, markData_.iconColorIdx, markData_.bgIdx, markData_.bgColorIdx);
  }
  template <class TMark>
  static TMark ConvertGuildMarkData(int32_t markIdx_) {
    const GuildMarkParts p = UnpackGuildMark(markIdx_);
    TMark m{};
    m.markIdx = 0;
    m.iconIdx = p.iconIdx;
    m.iconColorIdx = p.iconColorIdx;
    m.bgIdx = p.bgIdx;
    m.bgColorIdx = p.bgColorIdx;
    return m;
  }

  // ---- Names and typed text; lengths in UTF-16 code units.
  static int32_t GetMaxNameLength(std::string_view name_);
  static void TrimNameInputFieldString(std::string_view inputStr_, engine::InputField& inputField_);
  static bool IsIncludeSpecialCharacter(std::string_view str_);
  // Cut to limitTxtCnt_ units, then (with isLimitSpecialChar_) every match of
  // the regular expression filterTxt_ removed; an invalid expression throws
  // runtime::ArgumentException.
  static std::string GetStringLength(int32_t limitTxtCnt_, std::string_view txt_, std::string_view filterTxt_,
                                     bool isLimitSpecialChar_);
  static std::string CheckLimitString(int32_t limitTxtCnt_, std::string_view txt_, bool isLimitSpecialChar_);
  static std::string CheckLimitStringAndEmoji(int32_t limitTxtCnt_, std::string_view txt_, bool isLimitSpecialChar_);
  // The surrogate pairs led by U+D83C or U+D83D, and U+FFFD.
  static constexpr std::string_view kEmojiPattern = R"(\uD83D[\uDC00-\uDFFF]|\uD83C[\uDC00-\uDFFF]|\uFFFD)";
  // The text before the limitCount_-th targetChar_, or all of it.
  static std::string TrimStringUntilExceedingCount(std::string_view str_, char16_t targetChar_, int32_t limitCount_);

  // ---- The chat and mail censor (see BadWordFilter).
  static std::string GetCensoredMessage(std::string_view msg_);
  // Builds the automaton for this one call; GetCensoredMessage keeps the table's.
  static std::string BadWordMsgFilter(std::optional<std::string_view> input, std::span<const std::string> badWords);

  // ---- Search by the initial consonants of Hangul syllables.
  static const std::array<char16_t, 19> InitialSounds;
  static constexpr int32_t HANGUL_START = 44032;
  static constexpr int32_t HANGUL_END = 55203;
  static constexpr int32_t INITIAL_SOUND_DIVISOR = 588;
  static std::optional<char16_t> GetInitialSound(char16_t ch);
  static std::vector<std::string> FindTextByInitials(std::span<const char16_t> inputConsonants,
                                                     std::span<const std::string> textList);

  // Each component to `digits` decimals, halves to even.
  static engine::Vector3 Round(const engine::Vector3& value, int32_t digits);

  // ---- Rays and triangles, in float. The origin-and-direction form uses the
  // direction as given; engine::Ray has normalised it already.
  // One-sided (Moller-Trumbore): only the front side, only ahead of the origin.
  static bool IntersectRayTriangle(const engine::Ray& ray_, const engine::Vector3& v0_, const engine::Vector3& v1_,
                                   const engine::Vector3& v2_, engine::Vector3& hitPoint_);
  // Two-sided, and a hit behind the origin counts too.
  static bool IntersectTriangle(const engine::Vector3& RayOrigin, const engine::Vector3& RayDirection,
                                const engine::Vector3& V0, const engine::Vector3& V1, const engine::Vector3& V2,
                                engine::Vector3& hitPoint);
  static bool IntersectTriangle(const engine::Ray& ray, const engine::Vector3& V0, const engine::Vector3& V1,
                                const engine::Vector3& V2, engine::Vector3& hitPoint);
  // The first triangle hit in index order (sub-meshes in order), not the
  // nearest, with the one-sided test; the object's mesh in world space.
  // False without a mesh filter or mesh.
  static bool IntersectMesh(const engine::Ray& ray_, const engine::Transform* trsf_, engine::Vector3& hitPoint_);
  static bool IntersectMesh(const engine::Ray& ray_, const engine::Transform* trsf_, engine::Vector3& hitPoint_,
                            engine::Vector3& normalVecter);
  static bool IntersectMesh(const engine::Ray& ray, const engine::GameObject* go, engine::Vector3& hitPoint);
  static bool IntersectMesh(const engine::Ray& ray, const engine::GameObject* go, engine::Vector3& hitPoint,
                            engine::Vector3& normalVecter);
  // In the mesh's own coordinates.
  static bool IntersectMesh(const engine::Ray& ray_, const engine::Mesh& mesh, engine::Vector3& hitPoint_);
  // Each index triple of the triangulation in order; triples naming no vertex are skipped.
  static bool IntersectMesh(const engine::Ray& ray, const engine::NavMeshTriangulation& triangulation,
                            engine::Vector3& hitPoint);
  static bool IntersectMesh(const engine::Ray& ray, const engine::NavMeshTriangulation& triangulation,
                            engine::Vector3& hitPoint, engine::Vector3& normalVecter);
  // (b - a) x (c - a), unit length.
  static engine::Vector3 GetNormalVecter(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& c);
  // Drops the world-space vertex copies kept per mesh and pose (tests).
  static void ClearMeshCache();

 private:
  template <class THero>
  static CharacterSortKey KeyOf(const THero& h) {
    return {static_cast<uint64_t>(h._uid), static_cast<int64_t>(h._characterIndex), static_cast<int32_t>(h._level),
            static_cast<int64_t>(h.BattlePower())};
  }
};

}  // namespace VORN
