#!/usr/bin/env python3
"""The public and protected members of one top-level Java class, as a subclass in another package
sees them: fields, methods, constructors and nested types, reduced to their signatures (modifiers
that matter to a subclass, types, names; no parameter names, bodies or initialisers)."""
import re
import sys

# Modifiers that do not change what a subclass can see, override or call.
_IGNORED_MODIFIERS = {"native", "synchronized", "transient", "volatile", "strictfp"}


def _strip(source):
    """Comments, string and character literals blanked, so braces inside them do not count."""
    out, i, n = [], 0, len(source)
    while i < n:
        c = source[i]
        if source.startswith("//", i):
            j = source.find("\n", i)
            i = n if j < 0 else j
        elif source.startswith("/*", i):
            j = source.find("*/", i + 2)
            i = n if j < 0 else j + 2
            out.append(" ")
        elif c in "\"'":
            j = i + 1
            while j < n and source[j] != c:
                j += 2 if source[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def _split_top(text, sep):
    parts, depth, cur = [], 0, []
    for c in text:
        if c in "<([":
            depth += 1
        elif c in ">)]":
            depth -= 1
        if c == sep and depth == 0:
            parts.append("".join(cur))
            cur = []
        else:
            cur.append(c)
    if "".join(cur).strip():
        parts.append("".join(cur))
    return parts


def _normalise(decl):
    decl = re.sub(r"@\w+(\s*\([^)]*\))?", " ", decl)  # annotations
    decl = " ".join(decl.split())
    decl = re.sub(r"\s*([<>,\[\]()])\s*", r"\1", decl)
    decl = re.sub(r"([>\]])(?=[\w.])", r"\1 ", decl)  # "String[]name" -> "String[] name"
    decl = re.sub(r",", ", ", decl)
    if "(" in decl and ("=" not in decl or decl.index("(") < decl.index("=")):
        head, rest = decl.split("(", 1)
        params, tail = rest.rsplit(")", 1)
        types = []
        for p in _split_top(params, ","):
            words = [w for w in p.split() if w != "final"]
            types.append(" ".join(words[:-1]))
        words = [w for w in head.split() if w not in _IGNORED_MODIFIERS]
        return [" ".join(words) + "(" + ", ".join(types) + ")" + (" " + tail.strip() if tail.strip() else "")]
    # A field, perhaps several declared at once ("boolean a, b = true"): one signature each.
    declarators = [d.split("=", 1)[0].strip() for d in _split_top(decl, ",")]
    first = [w for w in declarators[0].split() if w not in _IGNORED_MODIFIERS]
    prefix = " ".join(first[:-1])
    return [" ".join(first)] + [prefix + " " + d for d in declarators[1:]]


def members(source, class_name):
    text = _strip(source)
    m = re.search(r"(?:\b(?:public|abstract|final)\s+)*\bclass\s+" + re.escape(class_name) + r"\b[^{]*\{", text)
    if not m:
        raise ValueError("no class " + class_name)
    found, cur, depth, i = [], [], 1, m.end()
    while i < len(text) and depth > 0:
        c = text[i]
        if depth == 1 and c == ";":
            if "".join(cur).strip():
                found.append("".join(cur))
            cur = []
        elif depth == 1 and c == "{":
            header = "".join(cur).strip()
            if header and not re.fullmatch(r"static", header):
                found.append(header)
            cur = []
            depth += 1
        elif c == "{":
            depth += 1
        elif c == "}":
            depth -= 1
        elif depth == 1:
            cur.append(c)
        i += 1
    # The class's own header (what it extends and implements) counts as one of its members.
    result = {" ".join(text[m.start():m.end() - 1].split())}
    for decl in found:
        for sig in _normalise(decl):
            words = sig.split("(")[0].split()
            if "public" in words or "protected" in words:
                result.add(sig)
    return result


if __name__ == "__main__":
    path, name = sys.argv[1], sys.argv[2]
    with open(path, encoding="utf-8") as f:
        for sig in sorted(members(f.read(), name)):
            print(sig)
