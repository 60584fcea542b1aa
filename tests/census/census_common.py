"""What the source censuses share: a class body's extent and the committed lists' lines."""
import os


def body_end(text, start):
    """The index of the brace that closes the body whose opening brace is at or after `start`."""
    depth = 0
    for i in range(start, len(text)):
        if text[i] == "{":
            depth += 1
        elif text[i] == "}":
            depth -= 1
            if depth == 0:
                return i
    return len(text)


def list_lines(path, want, valid=lambda parts: True):
    """(parts, why) of each "<a> <b> | <why>" line of a committed list; a malformed line raises."""
    with open(path, encoding="utf-8") as fh:
        for n, raw in enumerate(fh, 1):
            text = raw.strip()
            if not text or text.startswith("#"):
                continue
            where, _, why = text.partition("|")
            parts = where.split()
            if len(parts) != 2 or not why.strip() or not valid(parts):
                raise ValueError(f"{os.path.basename(path)}:{n}: want '{want}': {text}")
            yield parts, why.strip()
