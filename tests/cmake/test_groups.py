"""Every test of the tree names the share of a core it takes (a resource
group), since ./vorn test schedules by it and a test without one would run
as if it took no core. Usage: test_groups.py <ctest> <build dir>"""
import json
import subprocess
import sys

listing = subprocess.run([sys.argv[1], "--test-dir", sys.argv[2], "--show-only=json-v1"],
                         check=True, capture_output=True, text=True).stdout
tests = json.loads(listing)["tests"]
bare = [t["name"] for t in tests
        if not any(p["name"] == "RESOURCE_GROUPS" for p in t.get("properties", []))]
if bare:
    sys.exit("tests without VORN_TEST_BUSY or VORN_TEST_WAITING: " + ", ".join(bare[:20]))
print(f"{len(tests)} tests, each in a resource group")
