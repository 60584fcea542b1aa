/*
 * Holds compile-time constants for inspector headers, base scene names and network buffers, all
 * static, so no instance is needed.
 */
#pragma once
// Constants of the framework; the game's VORN::Consts derives from this.
#include <cstdint>

namespace Arvelin {

struct Consts {
  static constexpr const char* INSPECTOR_HEADER_PREFIX = "===== ";
  static constexpr const char* INSPECTOR_HEADER_POSTFIX = " =====";
  static constexpr const char* SCENE_PATH_SCENE_BASE_DIR = "Scenes/Base/";
  static constexpr const char* SCENE_PATH_GAME_MAIN_NAME = "GAME_MAIN";
  static constexpr const char* SCENE_PATH_GAME_MODE_NAME = "GAME_MODE";
  static constexpr const char* SCENE_PATH_GAME_WORLD_NAME = "GAME_WORLD";
  static constexpr const char* SCENE_PATH_GAME_UI_NAME = "GAME_UI";
  static constexpr bool NET_ENABLE_NETWORK = true;
  static constexpr int32_t NET_PACKET_SIZE_T_SIZE = 2;
  static constexpr int32_t NET_PACKET_PID_SIZE = 2;
  static constexpr int32_t NET_ENCRYPT_PACKET_KEY_SIZE = 1;
  // Equals the three sizes above added up, 2 + 2 + 1; change them together.
  static constexpr int32_t NET_PACKET_HEADER_SIZE = 5;
  static constexpr int32_t NET_ENCRYPT_PACKET_POS = 4;
  // The largest value an unsigned two-byte number can hold.
  static constexpr int32_t NET_PACKET_BUFFER_MAX_SIZE = 65535;
  static constexpr int32_t NET_READ_BUFFER_MAX_SIZE = 1048576;
  // 4 * 1024 * 1024, four times the read buffer's maximum.
  static constexpr int32_t NET_WRITE_BUFFER_MAX_SIZE = 4194304;
};

}  // namespace Arvelin
