"""Every message the client shows opens through the popups' message panel, where it is counted
(a request's ending asks whether the player was told); a direct open of the panel's window would
show a message nobody counts."""
import os
import re
import sys

# Any open of the window by its type: the template, async and by-type-info forms, across lines.
OPEN = re.compile(r"OpenWindow\w*\s*(?:<\s*UISystem_MessagePanel\b|\(\s*&?\s*UISystem_MessagePanel::StaticType\b)")
ALLOWED = {os.path.join("ui", "framework", "UIServices.cpp")}
# The developer tools boot without the popups and send no request that waits on a message.
SKIP = {"tests", "bench", "fuzz", "tools", "build", ".git", "third_party"}


def scan(root):
    found = []
    for base, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if d not in SKIP and not d.startswith("build")]
        for name in files:
            if not name.endswith((".cpp", ".h", ".inc")):
                continue
            path = os.path.join(base, name)
            rel = os.path.relpath(path, root)
            if rel in ALLOWED:
                continue
            with open(path, encoding="utf-8", errors="replace") as fh:
                text = fh.read()
            for match in OPEN.finditer(text):
                n = text.count("\n", 0, match.start()) + 1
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
