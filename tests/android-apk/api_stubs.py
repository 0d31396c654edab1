#!/usr/bin/env python3
"""Java stubs of Android's public API, made from its signature file (the "api/current.txt" of
the platform's frameworks/base, signature format 2.0), to compile the app's Java against.

    api_stubs.py SIGNATURE_FILE OUT_DIR

Every class, interface, enum and annotation type of the packages the JDK does not already have
(android.*, dalvik.*, javax.microedition.*, org.apache.http.*, org.json, org.xmlpull.*) is written
with its members under their signatures: constants keep their values, so a switch on one compiles
as it does against android.jar; other fields are not constants; every body throws. The JDK's own
packages (java.*, most of javax.*, org.w3c.*, org.xml.*) come from the compiler's --release 8.

A class the signature file gives no constructor gets one hidden constructor, taking a type of the
"stub" package, so that other stubs can extend it while the app sees none it could call. A
concrete class does not always list the methods it implements for its interfaces (the signature
file omits what is inherited); compile the stubs with a compiler that writes classes despite
those errors (ecj -proceedOnError) and check that they are the only ones (the caller does)."""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "android-java"))
from java_members import _split_top  # noqa: E402

JDK_PACKAGES = ("java.", "javax.crypto", "javax.net", "javax.security", "javax.sql", "javax.xml",
                "org.w3c.", "org.xml.")
HIDDEN = "stub.Hidden"
THROW = "{ throw new java.lang.RuntimeException(\"Stub!\"); }"
MODIFIERS = {"public", "protected", "private", "static", "final", "abstract", "default", "sealed"}
DROPPED_MODIFIERS = {"native", "synchronized", "transient", "volatile", "strictfp"}
PRIMITIVE_DEFAULTS = {"boolean": "java.lang.Boolean.FALSE", "byte": "java.lang.Byte.valueOf((byte) 0)",
                      "short": "java.lang.Short.valueOf((short) 0)", "char": "java.lang.Character.valueOf('0')",
                      "int": "java.lang.Integer.valueOf(0)", "long": "java.lang.Long.valueOf(0L)",
                      "float": "java.lang.Float.valueOf(0f)", "double": "java.lang.Double.valueOf(0d)"}
CAST_NULL = {"boolean": "false", "byte": "(byte) 0", "short": "(short) 0", "char": "'0'", "int": "0",
             "long": "0L", "float": "0f", "double": "0d"}


def strip_annotations(text):
    """Removes "@Name" and "@Name(...)" (nested parentheses and string literals included)."""
    out, i, n = [], 0, len(text)
    while i < n:
        if text[i] == "@" and not text.startswith("@interface", i):
            j = i + 1
            while j < n and (text[j].isalnum() or text[j] in "._"):
                j += 1
            k = j
            while k < n and text[k] == " ":
                k += 1
            if k < n and text[k] == "(":
                depth, k, quoted = 0, k, False
                while k < n:
                    c = text[k]
                    if quoted:
                        if c == "\\":
                            k += 1
                        elif c == '"':
                            quoted = False
                    elif c == '"':
                        quoted = True
                    elif c == "(":
                        depth += 1
                    elif c == ")":
                        depth -= 1
                        if depth == 0:
                            k += 1
                            break
                    k += 1
                j = k
            i = j
        else:
            out.append(text[i])
            i += 1
    return " ".join("".join(out).split())


def split_top(text, separator):
    """Splits at the separator outside <>, () and [], dropping empty parts."""
    return [part.strip() for part in _split_top(text, separator) if part.strip()]


def erase(type_name):
    """The type without its type arguments, for a cast."""
    out, depth = [], 0
    for c in type_name:
        if c == "<":
            depth += 1
        elif c == ">":
            depth -= 1
        elif depth == 0:
            out.append(c)
    return "".join(out).replace("...", "[]").strip()


class Member:
    def __init__(self, kind, text):
        self.kind, self.text = kind, text


class Type:
    def __init__(self, package, header):
        self.package = package
        self.header = header  # annotations already stripped, "{" removed
        words = split_top(header, " ")
        kind_at = next(i for i, w in enumerate(words) if w in ("class", "interface", "enum", "@interface"))
        self.modifiers = [w for w in words[:kind_at] if w not in DROPPED_MODIFIERS]
        self.kind = words[kind_at]
        name_and_params = words[kind_at + 1]
        self.dotted = name_and_params.split("<", 1)[0]
        self.type_params = name_and_params[len(self.dotted):]
        self.simple = self.dotted.split(".")[-1]
        self.extends, self.implements = [], []
        target = None
        for w in words[kind_at + 2:]:
            if w in ("extends", "implements"):
                target = self.extends if w == "extends" else self.implements
            elif target is not None:
                target.extend(split_top(w, ","))
        self.members = []
        self.nested = []

    @property
    def qualified(self):
        return self.package + "." + self.dotted


def parse(path):
    """{qualified name: Type} for every type of the signature file."""
    types, package, current = {}, None, None
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.rstrip("\n")
            stripped = line.strip()
            if not stripped or stripped.startswith("//"):
                continue
            if line.startswith("package "):
                package = line.split()[1]
            elif line == "}":
                package = None
            elif line.startswith("  ") and not line.startswith("    ") and stripped.endswith("{"):
                current = Type(package, strip_annotations(stripped[:-1]))
                types[current.qualified] = current
            elif stripped == "}":
                current = None
            elif current is not None:
                kind, _, rest = stripped.partition(" ")
                current.members.append(Member(kind, rest))
    return types


def split_value(rest):
    """"Type name = value; // comment" -> ("Type name", "value" or None)."""
    m = re.match(r"^(.*?) = (.*)$", rest)
    if not m:
        return rest.rstrip(";").strip(), None
    decl, value = m.group(1), m.group(2)
    if value.startswith('"'):
        i = 1
        while value[i] != '"':
            i += 2 if value[i] == "\\" else 1
        literal = value[:i + 1]
        # A unicode escape of a line end or a quote would end the literal before the compiler
        # reads it: written as the ordinary escape instead.
        literal = literal.replace("\\u000a", "\\n").replace("\\u000d", "\\r").replace("\\u0022", '\\"')
        return decl, literal
    return decl, value.split(";", 1)[0].strip()


def modifiers_of(words):
    mods, i = [], 0
    while i < len(words) and (words[i] in MODIFIERS or words[i] in DROPPED_MODIFIERS):
        if words[i] in MODIFIERS:
            mods.append(words[i])
        i += 1
    return mods, words[i:]


def undeclared_type_variables(t, params):
    """"<T> " for a one-letter type used but declared nowhere: the signature file drops the type
    parameters of some generic constructors ("OutputConfiguration(Size, Class<T>)")."""
    declared = set(re.findall(r"\b([A-Z])\b", t.type_params))
    used = sorted(set(re.findall(r"\b([A-Z])\b", " ".join(params))) - declared)
    return "<%s> " % ", ".join(used) if used else ""


def literal_for(type_name, value):
    if type_name == "float" and not value.endswith(("f", "F")):
        value += "f"
    if type_name == "long" and re.fullmatch(r"-?\d+", value):
        value += "L"
    return value


class Writer:
    def __init__(self, types):
        self.types = types

    def super_call(self, t):
        """The first statement of a constructor of t: a call of an accessible super constructor."""
        if t.kind != "class" or not t.extends:
            return ""
        parent = erase(t.extends[0])
        if parent in self.types and not parent.startswith(JDK_PACKAGES):
            return "super((%s) null); " % HIDDEN
        # A JDK class: its fewest-argument constructor, from the same signature file.
        base = self.types.get(parent) or self.types.get("java.lang." + parent)
        if base is None:
            return ""
        ctors = []
        for m in base.members:
            if m.kind != "ctor":
                continue
            text = strip_annotations(m.text)
            if "throws" in text or "private" in text.split("(", 1)[0]:
                continue
            params = split_top(text[text.index("(") + 1:text.rindex(")")], ",")
            ctors.append(params)
        if not ctors or min(len(p) for p in ctors) == 0:
            return ""
        params = min(ctors, key=len)
        args = [CAST_NULL.get(p, "(%s) null" % erase(p)) for p in params]
        return "super(%s); " % ", ".join(args)

    def member(self, t, m, out, indent):
        text = strip_annotations(m.text)
        if m.kind == "enum_constant":
            return  # written with the enum's head
        if m.kind == "field":
            decl, value = split_value(text)
            mods, rest = modifiers_of(decl.split())
            type_name, name = " ".join(rest[:-1]), rest[-1]
            if t.kind in ("interface", "@interface"):
                mods = [x for x in mods if x not in ("public", "static", "final")]
            if value is not None:
                init = " = " + literal_for(type_name, value)
            elif "final" in mods or t.kind == "interface":
                # Not a constant (the platform fills it in): an initialiser that is none.
                init = " = " + PRIMITIVE_DEFAULTS.get(type_name, "null")
            else:
                init = ""
            out.append("%s%s %s %s%s;" % (indent, " ".join(mods), type_name, name, init))
            return
        head, _, tail = text.partition("(")
        params_text, _, after = tail.rpartition(")")
        params = split_top(params_text, ",")
        named = ", ".join("%s p%d" % (p, i) for i, p in enumerate(params))
        throws = re.search(r"\bthrows (.*?)(?: default .*)?;?$", after)
        default = re.search(r"\bdefault (.*?);?$", after)
        suffix = (" throws " + throws.group(1)) if throws else ""
        words = split_top(head, " ")
        mods, rest = modifiers_of(words)
        if m.kind == "ctor":
            type_params = rest[0] + " " if rest and rest[0].startswith("<") else undeclared_type_variables(t, params)
            body = "{ %s%s}" % (self.super_call(t), THROW[2:-2] + " ")
            out.append("%s%s %s%s(%s)%s %s" % (indent, " ".join(mods), type_params, t.simple, named, suffix, body))
            return
        if t.kind == "enum" and rest[-1] in ("values", "valueOf") and "static" in mods:
            return  # the compiler makes these
        type_params = ""
        if rest and rest[0].startswith("<"):
            type_params, rest = rest[0] + " ", rest[1:]
        return_type, name = " ".join(rest[:-1]), rest[-1]
        in_interface = t.kind in ("interface", "@interface")
        if in_interface:
            mods = [x for x in mods if x != "public" and not (x == "abstract")]
        if t.kind == "@interface":
            out.append("%s%s %s()%s;" % (indent, return_type, name, (" default " + default.group(1)) if default else ""))
            return
        abstract = "abstract" in mods or (in_interface and "default" not in mods and "static" not in mods)
        body = ";" if abstract else " " + THROW
        out.append("%s%s %s%s %s(%s)%s%s" % (indent, " ".join(mods), type_params, return_type, name, named, suffix,
                                             body))

    def write_type(self, t, out, indent):
        kind = t.kind
        mods = list(t.modifiers)
        head = "%s%s %s %s%s" % (indent, " ".join(mods), kind, t.simple, t.type_params)
        if t.extends:
            head += " extends " + ", ".join(t.extends)
        if t.implements:
            head += " implements " + ", ".join(t.implements)
        out.append(head + " {")
        inner = indent + "  "
        if kind == "enum":
            constants = [strip_annotations(m.text).rstrip(";").split()[-1] for m in t.members
                         if m.kind == "enum_constant"]
            out.append(inner + ", ".join(constants) + ";")
        if kind == "class":
            # Other stubs extend it through this one, whatever constructors it lists.
            out.append("%sprotected %s(%s hidden) { %s%s }" % (inner, t.simple, HIDDEN, self.super_call(t),
                                                              THROW[2:-2]))
        for m in t.members:
            self.member(t, m, out, inner)
        for n in t.nested:
            self.write_type(n, out, inner)
        out.append(indent + "}")


def main():
    signature, out_dir = sys.argv[1], sys.argv[2]
    types = parse(signature)
    tops = []
    for t in types.values():
        if t.dotted.count(".") == 0:
            tops.append(t)
        else:
            outer = types.get(t.package + "." + t.dotted.rsplit(".", 1)[0])
            if outer is None:
                raise SystemExit("api_stubs: %s has no enclosing type in the signature file" % t.qualified)
            outer.nested.append(t)
    writer = Writer(types)
    written = 0
    for t in tops:
        if t.package.startswith(JDK_PACKAGES):
            continue
        folder = os.path.join(out_dir, *t.package.split("."))
        os.makedirs(folder, exist_ok=True)
        out = ["package %s;" % t.package, ""]
        writer.write_type(t, out, "")
        with open(os.path.join(folder, t.simple + ".java"), "w", encoding="utf-8") as f:
            f.write("\n".join(out) + "\n")
        written += 1
    hidden_folder = os.path.join(out_dir, "stub")
    os.makedirs(hidden_folder, exist_ok=True)
    with open(os.path.join(hidden_folder, "Hidden.java"), "w", encoding="utf-8") as f:
        f.write("package stub;\n\n/** Marks the constructor stubs extend one another by. */\n"
                "public final class Hidden {\n  private Hidden() {}\n}\n")
    print("api_stubs: %d top-level types from %s" % (written, signature))


if __name__ == "__main__":
    main()
