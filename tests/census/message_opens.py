"""Every message the client shows opens through the popups' message panel, where it is counted
(a request's ending asks whether the player was told); a direct open of the panel's window would
show a message nobody counts."""
import os
import re
import sys

OPEN = re.compile(r"OpenWindow\s*<\s*UISystem_MessagePanel\s*>")
ALLOWED = {os.path.join("ui", "framework", "UIServices.cpp")}
# The developer tools boot without the popups and send no request that waits on a message.
SKIP = {"tests", "bench", "fuzz", "tools", "build", ".git", "third_party"}


def scan(root):
    found = []
    for base, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if d not in SKIP and not d.startswith("build")]
        for name in files:
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(base, name)
            rel = os.path.relpath(path, root)
            if rel in ALLOWED:
                continue
            with open(path, encoding="utf-8", errors="replace") as fh:
                for n, line in enumerate(fh, 1):
                    if OPEN.search(line):
                        found.append(f"{rel}:{n}: opens the message panel's window directly; use Utils::Popups().OpenMessagePanel")
    return found


def main():
    found = scan(sys.argv[1])
    for line in found:
        print(line)
    if found:
        sys.exit(1)
    print("every message opens through the popups")


if __name__ == "__main__":
    main()
