/*
 * Turns a raw FlatBuffers body into JSON by running the external flatc tool on a temporary file,
 * so a test can check sent fields without the project's own decoder.
 */
#include "tests/net/http/HttpTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace httptest {

std::string FlatcJson(const std::string& rootType, const std::string& body) {
  const std::string bin = vorn::test::WriteTempFile("flatc-body.bin", body);
  const std::string outDir = bin.substr(0, bin.rfind('/'));
  const std::string command = "flatc --json --raw-binary --strict-json --natural-utf8 -I " VORN_SOURCE_DIR
                              "/messages/schema -o " + outDir + " --root-type " + rootType + " " VORN_BINARY_DIR
                              "/gen/messages/All.fbs -- " + bin + " 2>&1";
  if (std::system(command.c_str()) != 0) return "flatc failed: " + command;
  // flatc names its output after the input, so flatc-body.bin becomes flatc-body.json.
  std::ifstream in(outDir + "/flatc-body.json");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace httptest
