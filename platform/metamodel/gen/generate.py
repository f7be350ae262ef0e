#!/usr/bin/env python3
"""Generates the typed AUTOSAR metamodel from its declarative table (see ../TABLE-FORMAT.md).

For every class: the handle and its read-only twin, the metaclass, the typed accessors and the script
name; for every package a header with its enumerations and one with everything; one source per
package with the accessors; and the reflective description registered with Krel.

    generate.py --table metamodel.tbl --out <dir> [--stamp <file>] [--functions derived.cpp]
    generate.py --table metamodel.tbl --list-outputs <dir>

Files are only rewritten when their content changes, so an edit of the table rebuilds only what it
touches. Errors of the table are reported as "<table>:<line>: error: <text>" and end the run.
"""

import argparse
import os
import re
import sys

ROOT_NAMESPACE = "Velmora"
SCRIPT_PREFIX = "Velmora.metamodel."
BUILTIN_VALUE_TYPES = {
    "String": ("Krel.String", "::Krel::String"),
    "Integer": ("Krel.Integer", "::Krel::Integer"),
    "Real": ("Krel.Real", "::Krel::Real"),
    "Double": ("Krel.Double", "::Krel::Double"),
    "Boolean": ("Krel.Boolean", "::Krel::Boolean"),
}
ROOT_CLASS = "Krel.ClassObject"
FRAMEWORK_ROLES = {"content", "externalId", "externalToolInfo"}
PROXY_KINDS = {"PortPrototypeProxy", "PrimitiveImplementationTypeProxy", "PrimitiveApplicationTypeProxy",
               "CompuMethodProxy", "BaseTypeProxy", "ReparentProxy"}
KINDS = ("attr", "cont", "ref", "derived")
MULTS = {"1": (1, 1), "0..1": (0, 1), "*": (0, -1)}
CPP_KEYWORDS = set("""alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t char16_t
char32_t class compl concept const consteval constexpr constinit const_cast continue co_await co_return co_yield
decltype default delete do double dynamic_cast else enum explicit export extern false float for friend goto if
inline int long mutable namespace new noexcept not not_eq nullptr operator or or_eq private protected public
register reinterpret_cast requires return short signed sizeof static static_assert static_cast struct switch
template this thread_local throw true try typedef typeid typename union unsigned using virtual void volatile
wchar_t while xor xor_eq""".split())
# Members of the framework's handle classes; an accessor must not hide them.
HANDLE_MEMBERS = {"get", "set", "isSet", "unset", "getValues", "getMetaClass", "conformsTo", "getModel",
                  "getContainer", "container", "getContainingProperty", "getContent", "setFromText",
                  "getReferrers", "getExternalToolInfo", "setExternalToolInfo", "addExternalToolInfo",
                  "getExternalToolInfos", "destroy", "isValid", "isNull", "identity", "isClassObject",
                  "isValueObject", "toString", "getInterface", "getDeviant", "MetaClass", "ScriptName"}
ENUM_MEMBERS = {"value", "toString", "Type", "ScriptName", "Literal", "krelFromValue", "krelToValue", "fValue"}
GENERATED_NOTE = "Generated from the metamodel table by platform/metamodel/gen/generate.py. Do not edit."


class TableError(Exception):
    pass


class PackageItem:
    """A class, enumeration or value type: its script and C++ names follow from package and name."""

    def __init__(self, package, name, line):
        self.package, self.name, self.line = package, name, line

    @property
    def script(self):
        return SCRIPT_PREFIX + self.package.name + "." + self.name

    @property
    def cpp(self):
        return self.package.cpp_ns + "::" + self.name


class Enum(PackageItem):
    def __init__(self, package, name, line):
        super().__init__(package, name, line)
        self.literals = []  # (name, value, line)


class ValueType(PackageItem):
    pass


class Prop:
    def __init__(self, cls, kind, role, type_text, mult, options, line):
        self.cls, self.kind, self.role, self.type_text = cls, kind, role, type_text
        self.lower, self.upper = MULTS[mult]
        self.mult = mult
        self.line = line
        self.ordered = True
        self.hide = False
        self.subsets = []        # role texts
        self.redefines = None    # "<Class>.<role>" text
        self.rule = None         # derived rule text as written
        self.type = None         # resolved: Enum, ValueType, Class, or builtin name
        self.redefined = None    # resolved Prop
        self.accessor = None     # C++ accessor base name
        self.index = -1          # global property index
        self.rule_cpp = None     # rule with class names as script names
        for opt in options:
            if opt == "unordered":
                self.ordered = False
            elif opt == "hide":
                self.hide = True
            elif opt.startswith("subsets="):
                self.subsets += [r for r in opt[len("subsets="):].split(",") if r]
            elif opt.startswith("redefines="):
                self.redefines = opt[len("redefines="):]
            elif opt.startswith("="):
                self.rule = opt[1:].strip()
            else:
                raise TableError("%d: unknown option '%s'" % (line, opt))
        if kind == "derived" and not self.rule:
            raise TableError("%d: derived property '%s' has no rule ('= <rule>')" % (line, role))
        if kind != "derived" and self.rule:
            raise TableError("%d: only a derived property has a rule" % line)

    @property
    def multi(self):
        return self.upper != 1

    @property
    def class_typed(self):
        return isinstance(self.type, Class) or self.type == ROOT_CLASS


class Class(PackageItem):
    def __init__(self, package, name, bases, abstract, line):
        super().__init__(package, name, line)
        self.base_texts, self.abstract = bases, abstract
        self.props = []
        self.bases = []
        self.index = -1

    @property
    def cpp_immutable(self):
        return self.package.cpp_ns + "::Immutable" + self.name

    @property
    def header(self):
        return self.package.path + "/" + self.name + ".hpp"

    def ancestors(self):
        """Every base, transitively, each once, nearest first (breadth first)."""
        out, queue = [], list(self.bases)
        while queue:
            c = queue.pop(0)
            if c not in out:
                out.append(c)
                queue += c.bases
        return out

    def primary_chain(self):
        out, c = [], self
        while c.bases:
            c = c.bases[0]
            out.append(c)
        return out

    def secondary(self):
        """Ancestors not reached through the first base: converted to, not inherited in C++."""
        chain = set(self.primary_chain())
        return [a for a in self.ancestors() if a not in chain]

    def all_props(self):
        """Framework order: the bases' first (depth first, declaration order, each once), then own."""
        seen, out = set(), []
        for b in self.bases:
            for p in b.all_props():
                if id(p) not in seen:
                    seen.add(id(p))
                    out.append(p)
        for p in self.props:
            if id(p) not in seen:
                seen.add(id(p))
                out.append(p)
        return out

    def generated_props(self):
        """The properties whose accessors this class declares: its own, and those of its secondary
        ancestors, which C++ does not inherit."""
        out = list(self.props)
        chain = set(self.primary_chain())
        for a in self.secondary():
            for p in a.props:
                if p.cls not in chain and p not in out:
                    out.append(p)
        return out


class Package:
    def __init__(self, name, line):
        self.name, self.line = name, line
        self.classes, self.enums, self.valuetypes = [], [], []

    @property
    def last(self):
        return self.name.split(".")[-1]

    @property
    def cpp_ns(self):
        return "::" + ROOT_NAMESPACE + "::metamodel::" + self.name.replace(".", "::")

    @property
    def namespaces(self):
        return [ROOT_NAMESPACE, "metamodel"] + self.name.split(".")

    @property
    def path(self):
        return ROOT_NAMESPACE + "/metamodel/" + self.name.replace(".", "/")

    @property
    def ident(self):
        return self.name.replace(".", "_")


# ---------------------------------------------------------------------------------------------------
# Parsing.

IDENT = r"[A-Za-z_][A-Za-z0-9_]*"


def parse(path):
    packages = []
    pkg = cls = enum = None
    with open(path, encoding="utf-8") as f:
        lines = f.readlines()
    errors = []
    for number, raw in enumerate(lines, 1):
        text = raw.split("#", 1)[0].strip()
        if not text:
            continue
        try:
            words = text.split()
            head = words[0]
            if head == "package":
                if len(words) != 2 or not re.fullmatch(IDENT + r"(\." + IDENT + r")*", words[1]):
                    raise TableError("%d: expected 'package <dotted name>'" % number)
                pkg = next((p for p in packages if p.name == words[1]), None)
                if pkg is None:
                    pkg = Package(words[1], number)
                    packages.append(pkg)
                cls = enum = None
            elif head == "enum":
                need(pkg, number)
                if len(words) != 2 or not re.fullmatch(IDENT, words[1]):
                    raise TableError("%d: expected 'enum <Name>'" % number)
                enum = Enum(pkg, words[1], number)
                pkg.enums.append(enum)
                cls = None
            elif head == "valuetype":
                need(pkg, number)
                if len(words) != 2 or not re.fullmatch(IDENT, words[1]):
                    raise TableError("%d: expected 'valuetype <Name>'" % number)
                pkg.valuetypes.append(ValueType(pkg, words[1], number))
                cls = enum = None
            elif head == "class":
                need(pkg, number)
                m = re.fullmatch(r"class\s+(" + IDENT + r")\s*(?::\s*([^\s].*?))?\s*(abstract)?", text)
                if not m:
                    raise TableError("%d: expected 'class <Name> [: <Base>, ...] [abstract]'" % number)
                bases = []
                if m.group(2):
                    bases = [b.strip() for b in m.group(2).split(",")]
                    if any(not re.fullmatch(IDENT + r"(\." + IDENT + r")*", b) for b in bases):
                        raise TableError("%d: bad base list '%s'" % (number, m.group(2)))
                cls = Class(pkg, m.group(1), bases, bool(m.group(3)), number)
                pkg.classes.append(cls)
                enum = None
            elif head in KINDS:
                if cls is None:
                    raise TableError("%d: a property line needs a class above it" % number)
                if len(words) < 4:
                    raise TableError("%d: expected '<kind> <role> <Type> <mult> [option...]'" % number)
                kind, role, type_text, mult = words[:4]
                if not re.fullmatch(IDENT, role):
                    raise TableError("%d: bad role name '%s'" % (number, role))
                if mult not in MULTS:
                    raise TableError("%d: multiplicity must be 1, 0..1 or *, not '%s'" % (number, mult))
                rest = text.split(None, 4)[4] if len(words) > 4 else ""
                cls.props.append(Prop(cls, kind, role, type_text, mult, split_options(rest, number), number))
            elif enum is not None:
                m = re.fullmatch(r"(" + IDENT + r")\s*=\s*(-?\d+)", text)
                if not m:
                    raise TableError("%d: expected '<Literal> = <integer>'" % number)
                enum.literals.append((m.group(1), int(m.group(2)), number))
            else:
                raise TableError("%d: cannot read '%s'" % (number, text))
        except TableError as e:
            errors.append(str(e))
    if errors:
        raise TableError("\n".join(errors))
    return packages


def need(pkg, number):
    if pkg is None:
        raise TableError("%d: a 'package' line must come first" % number)


def split_options(rest, number):
    """Options are blank-separated; the rule ('= <rule>') is the last one and may hold blanks."""
    out = []
    i = 0
    while i < len(rest):
        if rest[i].isspace():
            i += 1
            continue
        if rest[i] == "=":
            out.append("=" + rest[i + 1:].strip())
            break
        j = i
        while j < len(rest) and not rest[j].isspace():
            j += 1
        out.append(rest[i:j])
        i = j
    return out


# ---------------------------------------------------------------------------------------------------
# Resolution and checks.

class Model:
    def __init__(self, packages):
        self.packages = packages
        self.classes = [c for p in packages for c in p.classes]
        self.enums = [e for p in packages for e in p.enums]
        self.valuetypes = [v for p in packages for v in p.valuetypes]
        self.props = []
        self.warnings = []


def resolve(model):
    errors = []

    def err(line, text):
        errors.append("%d: %s" % (line, text))

    by_last = {}
    for p in model.packages:
        by_last.setdefault(p.last, []).append(p)
    names = {}
    for p in model.packages:
        for item in p.classes + p.enums + p.valuetypes:
            key = (p.name, item.name)
            if key in names:
                err(item.line, "'%s' is declared twice in package %s (first at line %d)"
                    % (item.name, p.name, names[key].line))
            names[key] = item
            if item.name in PROXY_KINDS:
                err(item.line, "'%s' is a proxy kind of the readers, not a class name" % item.name)
        for v in p.valuetypes:
            if v.name != "DataSize":
                err(v.line, "the only hand-written value type is DataSize, not '%s'" % v.name)
        for e in p.enums:
            seen = set()
            if not e.literals:
                err(e.line, "enumeration '%s' has no literals" % e.name)
            for lit, _, line in e.literals:
                if lit in seen:
                    err(line, "literal '%s' given twice in %s" % (lit, e.name))
                seen.add(lit)
                if lit in ENUM_MEMBERS:
                    err(line, "literal '%s' clashes with a member of the enumeration class" % lit)

    def lookup(pkg, text, line, want_class=False):
        if text == ROOT_CLASS:
            return ROOT_CLASS
        if "." in text:
            qual, name = text.rsplit(".", 1)
            cands = [p for p in model.packages if p.name == qual] or by_last.get(qual, [])
            if len(cands) > 1:
                err(line, "'%s' is ambiguous: several packages end in '%s'" % (text, qual))
                return None
            if not cands:
                err(line, "unknown package in '%s'" % text)
                return None
            item = names.get((cands[0].name, name))
        else:
            if not want_class and text in BUILTIN_VALUE_TYPES:
                return text
            item = names.get((pkg.name, text))
        if item is None:
            err(line, "unknown %s '%s'" % ("class" if want_class else "type", text))
        elif want_class and not isinstance(item, Class):
            err(line, "'%s' is not a class" % text)
            return None
        return item

    for c in model.classes:
        for b in c.base_texts:
            base = lookup(c.package, b, c.line, want_class=True)
            if base == ROOT_CLASS:
                continue
            if base is not None:
                if base in c.bases:
                    err(c.line, "base '%s' given twice" % b)
                c.bases.append(base)
    # Cycles.
    state = {}

    def visit(c, trail):
        if state.get(c) == 2:
            return
        if state.get(c) == 1:
            err(c.line, "cyclic base classes: %s" % " -> ".join(x.name for x in trail + [c]))
            return
        state[c] = 1
        for b in c.bases:
            visit(b, trail + [c])
        state[c] = 2

    for c in model.classes:
        visit(c, [])
    if errors:
        raise TableError("\n".join(errors))

    for c in model.classes:
        roles = {}
        for p in c.props:
            if p.role in roles:
                err(p.line, "role '%s' given twice in %s (first at line %d)" % (p.role, c.name, roles[p.role].line))
            roles[p.role] = p
            if p.role in FRAMEWORK_ROLES:
                err(p.line, "'%s' is a property of the framework's object root" % p.role)
            p.type = lookup(c.package, p.type_text, p.line)
            if p.type is None:
                continue
            value_typed = not p.class_typed
            if p.kind == "attr" and not value_typed:
                err(p.line, "attr '%s' needs a value type (String, Integer, Real, Double, Boolean, an "
                            "enumeration or DataSize), not the class %s" % (p.role, p.type_text))
            if p.kind in ("cont", "ref") and value_typed:
                err(p.line, "%s '%s' needs a class type, not %s" % (p.kind, p.role, p.type_text))
            if not p.multi and not p.ordered:
                err(p.line, "'unordered' is for '*' properties only")
            if p.kind == "derived" and (p.subsets or p.redefines):
                pass
    if errors:
        raise TableError("\n".join(errors))

    for c in model.classes:
        allp = {p.role: p for p in c.all_props()}
        for p in c.props:
            for s in p.subsets:
                if s not in allp or allp[s] is p:
                    err(p.line, "'%s' subsets unknown property '%s' of %s" % (p.role, s, c.name))
            if p.redefines:
                if "." not in p.redefines:
                    err(p.line, "redefines needs '<Class>.<role>'")
                    continue
                ctext, role = p.redefines.rsplit(".", 1)
                rc = lookup(c.package, ctext, p.line, want_class=True)
                if rc is None or rc == ROOT_CLASS:
                    continue
                target = next((q for q in rc.props if q.role == role), None)
                if target is None:
                    err(p.line, "redefines unknown property %s" % p.redefines)
                elif rc not in c.ancestors():
                    err(p.line, "redefines %s, which is not a property of a base of %s" % (p.redefines, c.name))
                else:
                    p.redefined = target
            if p.kind == "derived":
                p.rule_cpp = resolve_rule(model, c, p, allp, lookup, err)
    if errors:
        raise TableError("\n".join(errors))

    # Indexes.
    for i, c in enumerate(model.classes):
        c.index = i
        for p in c.props:
            p.index = len(model.props)
            model.props.append(p)
    check_accessors(model, err)
    if errors:
        raise TableError("\n".join(errors))


def resolve_rule(model, c, p, allp, lookup, err):
    rule = p.rule
    m = re.fullmatch(r"(\w+)\s*(?:\((.*)\))?", rule)
    if not m:
        err(p.line, "cannot read the rule '%s'" % rule)
        return None
    head, args = m.group(1), m.group(2)

    def need_role(role, what="role"):
        role = role.strip()
        if role not in allp:
            err(p.line, "rule '%s': %s has no %s '%s'" % (rule, c.name, what, role))
            return None
        return allp[role]

    def need_class_target(source):
        if source is not None and p.class_typed and source.class_typed and isinstance(p.type, Class) \
                and isinstance(source.type, Class) and not related(source.type, p.type):
            err(p.line, "rule '%s': members of '%s' (%s) can never be %s" % (rule, source.role, source.type.name,
                                                                            p.type.name))

    if head == "container" and args is None:
        if p.multi:
            err(p.line, "'container' gives one object: the property must be single-valued")
        return "container"
    if args is None:
        err(p.line, "unknown rule '%s'" % rule)
        return None
    if head == "filter":
        s = need_role(args)
        need_class_target(s)
        return "filter(%s)" % args.strip()
    if head == "inverse":
        if "." not in args:
            err(p.line, "inverse needs '<Class>.<role>'")
            return None
        ctext, role = args.strip().rsplit(".", 1)
        rc = lookup(c.package, ctext, p.line, want_class=True)
        if rc is None or rc == ROOT_CLASS:
            return None
        target = next((q for q in rc.all_props() if q.role == role), None)
        if target is None or target.kind != "ref":
            err(p.line, "inverse(%s): %s has no reference '%s'" % (args, rc.name, role))
            return None
        if target.class_typed and isinstance(target.type, Class) and not related(c, target.type):
            err(p.line, "inverse(%s): the reference never holds a %s" % (args, c.name))
        return "inverse(%s.%s)" % (rc.script, role)
    if head == "union":
        roles = [r.strip() for r in args.split(",") if r.strip()]
        for r in roles:
            need_class_target(need_role(r))
        if not roles and not any(p.role in q.subsets for k in model.classes for q in k.props):
            err(p.line, "union() of '%s', but no property subsets it" % p.role)
        return "union(%s)" % ", ".join(roles)
    if head == "select":
        sm = re.fullmatch(r"\s*(\w+)\s*,\s*(\w+)\s*=\s*(\w+)\s*", args)
        if not sm:
            err(p.line, "expected select(<role>, <attr>=<Literal>)")
            return None
        s = need_role(sm.group(1))
        if s is None:
            return None
        if not isinstance(s.type, Class):
            err(p.line, "select: '%s' is not class-typed" % s.role)
            return None
        attr = next((q for q in s.type.all_props() if q.role == sm.group(2)), None)
        if attr is None or not isinstance(attr.type, Enum):
            err(p.line, "select: %s has no enumeration attribute '%s'" % (s.type.name, sm.group(2)))
            return None
        if sm.group(3) not in [l[0] for l in attr.type.literals]:
            err(p.line, "select: %s has no literal '%s'" % (attr.type.name, sm.group(3)))
        need_class_target(s)
        return "select(%s, %s=%s)" % (sm.group(1), sm.group(2), sm.group(3))
    if head == "fn":
        if not re.fullmatch(r"\s*\w+\s*", args):
            err(p.line, "expected fn(<name>)")
        return "fn(%s)" % args.strip()
    err(p.line, "unknown rule '%s'" % rule)
    return None


def related(a, b):
    return a is b or b in a.ancestors() or a in b.ancestors()


def cap(role):
    return role[0].upper() + role[1:]


def accessor_names(p):
    """Member names of a property's accessors; the first is the reader."""
    names = [p.accessor]
    if p.lower == 0 and p.upper == 1:
        names.append("has" + cap(p.accessor))
        if p.kind != "derived":
            names.append("unset" + cap(p.accessor))
    if p.upper == 1 and p.kind != "derived":
        names.append("set" + cap(p.accessor))
    return names


def check_accessors(model, err):
    subclasses = {c: [] for c in model.classes}
    for c in model.classes:
        for a in c.ancestors():
            subclasses[a].append(c)
    for p in model.props:
        name = p.role
        holders = [p.cls] + subclasses[p.cls]
        if name in CPP_KEYWORDS:
            model.warnings.append("%d: role '%s' is a C++ keyword: its accessor is '%s_'" % (p.line, name, name))
            name += "_"
        elif any(h.name == name for h in holders):
            model.warnings.append("%d: role '%s' names a class that has it: its accessor is '%s_'"
                                  % (p.line, name, name))
            name += "_"
        p.accessor = name
        for n in accessor_names(p):
            if n in HANDLE_MEMBERS:
                err(p.line, "accessor '%s' of role '%s' would hide a member of the framework handles" % (n, p.role))
    for c in model.classes:
        seen = {}
        for p in c.all_props():
            hidden = set()
            for q in c.all_props():
                if q.redefined is p:
                    hidden.add(p)
            if p in hidden:
                continue
            for n in accessor_names(p):
                if n in seen and seen[n] is not p:
                    q = seen[n]
                    if q.cls is c or p.cls is c:
                        line = p.line if p.cls is c else q.line
                    else:
                        line = c.line
                    err(line, "accessors collide in %s: '%s' of role '%s' (%s) and of role '%s' (%s)"
                        % (c.name, n, q.role, q.cls.name, p.role, p.cls.name))
                seen[n] = p


# ---------------------------------------------------------------------------------------------------
# C++ emission.

def ns_open(namespaces):
    return " ".join("namespace %s {" % n for n in namespaces)


def ns_close(namespaces):
    return "}" * len(namespaces) + " // namespace " + "::".join(namespaces)


def esc(name):
    return name + "_" if name in CPP_KEYWORDS else name


def value_cpp(p):
    t = p.type
    if isinstance(t, str):
        return BUILTIN_VALUE_TYPES[t][1]
    return t.cpp


def handle_cpp(p, immutable):
    if p.type == ROOT_CLASS:
        return "::Krel::ImmutableClassObject" if immutable else "::Krel::ClassObject"
    return p.type.cpp_immutable if immutable else p.type.cpp


def type_script(p):
    t = p.type
    if isinstance(t, str):
        return ROOT_CLASS if t == ROOT_CLASS else BUILTIN_VALUE_TYPES[t][0]
    return t.script


def read_type(p, immutable):
    if p.class_typed:
        h = handle_cpp(p, immutable)
        if p.multi:
            return ("::Krel::ImmutableSequence<%s>" if immutable else "::Krel::Sequence<%s>") % h
        return h
    v = value_cpp(p)
    if p.multi:
        return ("::Krel::ImmutableSequence<%s>" if immutable else "::Krel::Sequence<%s>") % v
    return v


def param_type(p):
    if p.class_typed:
        return "const %s&" % handle_cpp(p, False)
    t = p.type
    if t == "String" or isinstance(t, ValueType):
        return "const %s&" % value_cpp(p)
    return value_cpp(p)


def declarations(c, immutable):
    out = []
    for p in c.generated_props():
        a = p.accessor
        note = " // derived" if p.kind == "derived" else ""
        out.append("    %s %s() const;%s" % (read_type(p, immutable), a, note))
        if p.lower == 0 and p.upper == 1:
            out.append("    bool has%s() const;" % cap(a))
        if not immutable and p.kind != "derived" and p.upper == 1:
            out.append("    void set%s(%s value) const;" % (cap(a), param_type(p)))
            if p.lower == 0:
                out.append("    void unset%s() const;" % cap(a))
    return out


def definitions(c, immutable):
    cn = ("Immutable" if immutable else "") + c.name
    out = []
    for p in c.generated_props():
        a = p.accessor
        P = "krelProperty(%d)" % p.index
        rt = read_type(p, immutable)
        if p.class_typed:
            if p.multi:
                fn = "immutableSequenceAs" if immutable else "sequenceAs"
                body = "::Krel::internal::%s<%s>(::Krel::internal::readSequence(*this, %s))" % (
                    fn, handle_cpp(p, immutable), P)
            else:
                body = "::Krel::internal::objectAs<%s>(::Krel::internal::readObject(*this, %s))" % (rt, P)
        elif p.multi:
            fn = "immutableSequenceAs" if immutable else "sequenceAs"
            body = "::Krel::internal::%s<%s>(::Krel::internal::readSequence(*this, %s))" % (fn, value_cpp(p), P)
        else:
            t = p.type
            if t == "String":
                body = "::Krel::internal::readString(*this, %s)" % P
            elif t == "Integer":
                body = "::Krel::Integer(::Krel::internal::readInteger(*this, %s))" % P
            elif t in ("Real", "Double"):
                body = "%s(::Krel::internal::readReal(*this, %s))" % (value_cpp(p), P)
            elif t == "Boolean":
                body = "::Krel::Boolean(::Krel::internal::readBoolean(*this, %s))" % P
            elif isinstance(t, Enum):
                body = "%s(::Krel::internal::readEnum(*this, %s))" % (t.cpp, P)
            else:
                body = "%s::krelFromValue(::Krel::internal::readValue(*this, %s))" % (t.cpp, P)
        out.append("%s %s::%s() const { return %s; }" % (rt, cn, a, body))
        if p.lower == 0 and p.upper == 1:
            out.append("bool %s::has%s() const { return ::Krel::internal::readIsSet(*this, %s); }" % (cn, cap(a), P))
        if not immutable and p.kind != "derived" and p.upper == 1:
            t = p.type
            if p.class_typed:
                w = "::Krel::internal::writeObject(*this, %s, value)" % P
            elif t == "String":
                w = "::Krel::internal::writeString(*this, %s, value)" % P
            elif t == "Integer":
                w = "::Krel::internal::writeInteger(*this, %s, value)" % P
            elif t in ("Real", "Double"):
                w = "::Krel::internal::writeReal(*this, %s, value)" % P
            elif t == "Boolean":
                w = "::Krel::internal::writeBoolean(*this, %s, value)" % P
            elif isinstance(t, Enum):
                w = "::Krel::internal::writeEnum(*this, %s, value.value())" % P
            else:
                w = "::Krel::internal::writeValue(*this, %s, value.krelToValue())" % P
            out.append("void %s::set%s(%s value) const { %s; }" % (cn, cap(a), param_type(p), w))
            if p.lower == 0:
                out.append("void %s::unset%s() const { ::Krel::internal::writeUnset(*this, %s); }" % (cn, cap(a), P))
    return out


def referenced_classes(c):
    refs = []
    for p in c.generated_props():
        if isinstance(p.type, Class) and p.type is not c and p.type not in refs:
            refs.append(p.type)
    for s in c.secondary():
        if s not in refs:
            refs.append(s)
    return refs


def handle_names(c, immutable):
    """The handle's class name and its C++ base: the first base's handle, else Krel's."""
    name = ("Immutable" if immutable else "") + c.name
    if c.bases:
        return name, c.bases[0].cpp_immutable if immutable else c.bases[0].cpp
    return name, "::Krel::ImmutableClassObject" if immutable else "::Krel::ClassObject"


def class_header(c):
    pkg = c.package
    base = c.bases[0] if c.bases else None
    includes = ['"%s/metamodel/Detail.hpp"' % ROOT_NAMESPACE]
    if base:
        includes.append('"%s"' % base.header)
    enum_pkgs, uses_datasize = [], None
    for p in c.generated_props():
        if isinstance(p.type, Enum) and p.type.package not in enum_pkgs:
            enum_pkgs.append(p.type.package)
        if isinstance(p.type, ValueType):
            uses_datasize = p.type
    for ep in enum_pkgs:
        includes.append('"%s/Enums.hpp"' % ep.path)
    if uses_datasize:
        includes.append('"%s/%s.hpp"' % (uses_datasize.package.path, uses_datasize.name))
    lines = ["#pragma once", "// " + GENERATED_NOTE,
             "// Script name \"%s\"%s." % (c.script, ", abstract" if c.abstract else "")]
    lines += ["#include %s" % i for i in includes]
    lines.append("")
    fwd = {}
    for r in referenced_classes(c):
        fwd.setdefault(tuple(r.package.namespaces), []).append(r)
    for nss, classes in fwd.items():
        lines.append("%s %s %s" % (ns_open(nss), " ".join("class %s; class Immutable%s;" % (r.name, r.name)
                                                          for r in classes), "}" * len(nss)))
    if fwd:
        lines.append("")
    lines.append(ns_open(pkg.namespaces))
    lines.append("")
    lines.append("class Immutable%s;" % c.name)
    lines.append("")
    for immutable in (False, True):
        name, bname = handle_names(c, immutable)
        lines.append("class %s : public %s {" % (name, bname))
        lines.append("public:")
        lines.append("    static constexpr const char* ScriptName = \"%s\";" % c.script)
        lines.append("    %s() noexcept = default;" % name)
        if immutable:
            lines.append("    %s(const %s& other) noexcept;" % (name, c.name))
            lines.append("    explicit %s(const ::Krel::ImmutableClassObject& other) noexcept;" % name)
            lines.append("    explicit %s(const ::Krel::ImmutableObject& other) noexcept;" % name)
            lines.append("    explicit %s(const ::Krel::ClassObject& other) noexcept;" % name)
        else:
            lines.append("    // A null handle unless the object is a %s or of a subclass." % c.name)
            lines.append("    explicit %s(const ::Krel::ClassObject& other) noexcept;" % name)
            lines.append("    explicit %s(const ::Krel::Object& other) noexcept;" % name)
            lines.append("    explicit %s(const ::Krel::ImmutableClassObject& other) noexcept;" % name)
            lines.append("    explicit %s(const Immutable%s& other) noexcept;" % (name, c.name))
        lines.append("    %s(::Krel::Interface* interface, ::Krel::Deviant deviant) noexcept;" % name)
        lines.append("    // The metaclass, one object per class, compared by identity.")
        lines.append("    static ::Krel::ImmutableClass MetaClass();")
        for s in c.secondary():
            lines.append("    operator %s() const noexcept;" % (s.cpp_immutable if immutable else s.cpp))
            if not immutable:
                lines.append("    operator %s() const noexcept;" % s.cpp_immutable)
        decl = declarations(c, immutable)
        if decl:
            lines.append("")
            lines += decl
        lines.append("")
        lines.append("protected:")
        lines.append("    explicit %s(::Krel::Interface* rep) noexcept : %s(rep) {}" % (name, bname))
        lines.append("    friend struct ::Krel::internal::HandleAccess;")
        lines.append("};")
        lines.append("")
    lines.append(ns_close(pkg.namespaces))
    return "\n".join(lines) + "\n"


def enums_header(pkg):
    lines = ["#pragma once", "// " + GENERATED_NOTE, "// The enumerations of package %s." % pkg.name,
             '#include "%s/metamodel/Detail.hpp"' % ROOT_NAMESPACE, "", ns_open(pkg.namespaces), ""]
    for e in pkg.enums:
        lines += [
            "class %s {" % e.name,
            "public:",
            "    enum Literal : std::int32_t {",
        ]
        lines += ["        %s = %d," % (esc(l), v) for l, v, _ in e.literals]
        lines += [
            "    };",
            "    static constexpr const char* ScriptName = \"%s\";" % e.script,
            "    constexpr %s() noexcept : fValue(0) {}" % e.name,
            "    constexpr %s(Literal value) noexcept : fValue(value) {}" % e.name,
            "    constexpr explicit %s(std::int32_t value) noexcept : fValue(value) {}" % e.name,
            "    constexpr std::int32_t value() const noexcept { return fValue; }",
            "    constexpr operator Literal() const noexcept { return static_cast<Literal>(fValue); }",
            "    // The literal's name; empty for a value without literal.",
            "    ::Krel::String toString() const;",
            "    static ::Krel::ImmutableType Type();",
            "    static %s krelFromValue(const ::Krel::internal::Value& v) noexcept { return %s(v.enumeration()); }"
            % (e.name, e.name),
            "    ::Krel::internal::Value krelToValue() const noexcept { return ::Krel::internal::Value::enumeration(fValue); }",
            "",
            "private:",
            "    std::int32_t fValue;",
            "};",
            "",
        ]
    lines.append(ns_close(pkg.namespaces))
    return "\n".join(lines) + "\n"


def package_header(pkg):
    lines = ["#pragma once", "// " + GENERATED_NOTE, "// Every class and enumeration of package %s." % pkg.name]
    if pkg.enums:
        lines.append('#include "%s/Enums.hpp"' % pkg.path)
    for v in pkg.valuetypes:
        lines.append('#include "%s/%s.hpp"' % (pkg.path, v.name))
    lines += ['#include "%s"' % c.header for c in pkg.classes]
    return "\n".join(lines) + "\n"


def names_order(pkg):
    """The package's classes with every base of the same package before the class."""
    out, seen = [], set()

    def visit(c):
        if id(c) in seen:
            return
        seen.add(id(c))
        for b in c.bases:
            if b.package is pkg:
                visit(b)
        out.append(c)

    for c in pkg.classes:
        visit(c)
    return out


def role_constant(role):
    return "kRole" + cap(role)


# The name constants are each library's and program's own (hidden from the dynamic symbol table), so
# that a program binds none of them by name when it starts; the copies hold the same texts.
LOCAL_CONSTANTS_BEGIN = "#pragma GCC visibility push(hidden)"
LOCAL_CONSTANTS_END = "#pragma GCC visibility pop"


def constant_text(text):
    """A name constant's initialiser: a text that is never counted nor freed (Krel::internal::constantText),
    so that the Contexts and patterns that carry it copy it without an atomic count."""
    return '::Krel::internal::constantText(u"%s")' % text


def names_header(pkg):
    """Per class its script name (kClass) and one constant per own role (kRole<Role>), as shared UTF-16
    texts; a class's struct derives from its bases' structs, so that a base's roles read through it. Two
    roles of a class cannot give one constant: their accessors would collide, which check_accessors reports."""
    lines = ["#pragma once", "// " + GENERATED_NOTE,
             "// The script names and role names of package %s as shared texts, e.g." % pkg.name,
             "//   names::<Class>::kClass, names::<Class>::kRole<Role> (a base's roles too)."
             " A misspelt role does not compile.",
             '#include "Krel/String.hpp"']
    others = sorted({b.package.path for c in pkg.classes for b in c.bases if b.package is not pkg})
    lines += ['#include "%s/Names.hpp"' % path for path in others]
    lines += ["", LOCAL_CONSTANTS_BEGIN, ns_open(pkg.namespaces + ["names"]), ""]
    for item in pkg.enums + pkg.valuetypes:
        lines += ["struct %s {" % item.name,
                  '    static inline const ::Krel::String kClass = %s;' % constant_text(item.script), "};", ""]
    for c in names_order(pkg):
        bases = ", ".join(b.package.cpp_ns + "::names::" + b.name for b in c.bases)
        lines.append("struct %s%s {" % (c.name, " : " + bases if bases else ""))
        lines.append('    static inline const ::Krel::String kClass = %s;' % constant_text(c.script))
        for prop in c.props:
            lines.append('    static inline const ::Krel::String %s = %s;' % (role_constant(prop.role), constant_text(prop.role)))
        lines += ["};", ""]
    lines += [ns_close(pkg.namespaces + ["names"]), LOCAL_CONSTANTS_END]
    return "\n".join(lines) + "\n"


def value_names_header():
    lines = ["#pragma once", "// " + GENERATED_NOTE,
             "// The script names of the framework's value types and of its object root, as shared texts.",
             '#include "Krel/String.hpp"', "", LOCAL_CONSTANTS_BEGIN, ns_open([ROOT_NAMESPACE, "metamodel", "names"]), ""]
    for name, (script, _) in BUILTIN_VALUE_TYPES.items():
        lines.append('inline const ::Krel::String k%s = %s;' % (name, constant_text(script)))
    lines.append('inline const ::Krel::String kClassObject = %s;' % constant_text(ROOT_CLASS))
    lines += ["", ns_close([ROOT_NAMESPACE, "metamodel", "names"]), LOCAL_CONSTANTS_END]
    return "\n".join(lines) + "\n"


def umbrella_header(model):
    lines = ["#pragma once", "// " + GENERATED_NOTE, "// The whole metamodel. Prefer the package or class headers."]
    lines += ['#include "%s.hpp"' % p.path for p in model.packages]
    return "\n".join(lines) + "\n"


def detail_header(model):
    return "\n".join([
        "#pragma once",
        "// " + GENERATED_NOTE,
        "// What every generated header needs, and the link to the metamodel's registration.",
        "#include <cstdint>",
        "",
        '#include "Krel/Object.hpp"',
        '#include "Krel/Sequence.hpp"',
        '#include "Krel/internal/Value.hpp"',
        "",
        ns_open([ROOT_NAMESPACE, "metamodel"]),
        "",
        "// Registers the metamodel with Krel (once; later calls return at once). Looking up any",
        "// \"%s...\" script name through Krel::DomainRegistry does the same." % SCRIPT_PREFIX,
        "void registerMetamodel();",
        "",
        "namespace detail {",
        "// Every translation unit that includes a metamodel header links the registration in.",
        "struct Anchor {",
        "    Anchor() noexcept;",
        "};",
        "static const Anchor fAnchor;",
        "} // namespace detail",
        "",
        ns_close([ROOT_NAMESPACE, "metamodel"]),
    ]) + "\n"


def package_source(pkg):
    lines = ["// " + GENERATED_NOTE, "// Accessors of package %s." % pkg.name]
    includes = set()
    for c in pkg.classes:
        includes.add(c.header)
        for r in referenced_classes(c):
            includes.add(r.header)
    lines += ['#include "%s"' % h for h in sorted(includes)]
    if pkg.enums:
        lines.append('#include "%s/Enums.hpp"' % pkg.path)
    lines += ['#include "Krel/internal/Access.hpp"', '#include "Registry.hpp"', ""]
    lines.append(ns_open(pkg.namespaces))
    lines += [
        "",
        "namespace {",
        "inline const ::Krel::internal::PropertyDesc* krelProperty(int i) {",
        "    return ::%s::metamodel::detail::gProperties[i];" % ROOT_NAMESPACE,
        "}",
        "inline const ::Krel::internal::ClassDesc* krelClass(int i) { return ::%s::metamodel::detail::classDesc(i); }"
        % ROOT_NAMESPACE,
        "} // namespace",
        "",
    ]
    for e in pkg.enums:
        lines += [
            "::Krel::String %s::toString() const { return Type().getLiteralName(fValue); }" % e.name,
            "::Krel::ImmutableType %s::Type() { return ::%s::metamodel::detail::findType(\"%s\"); }"
            % (e.name, ROOT_NAMESPACE, e.script),
            "",
        ]
    for c in pkg.classes:
        for immutable in (False, True):
            name, bname = handle_names(c, immutable)
            cast = "%s(::Krel::internal::castRep(other, krelClass(%d)))" % (bname, c.index)
            lines.append("// %s" % name)
            if immutable:
                lines.append("%s::%s(const %s& other) noexcept : %s(other.getInterface()) {}" % (name, name, c.name, bname))
                for arg in ("::Krel::ImmutableClassObject", "::Krel::ImmutableObject", "::Krel::ClassObject"):
                    lines.append("%s::%s(const %s& other) noexcept : %s {}" % (name, name, arg, cast))
            else:
                for arg in ("::Krel::ClassObject", "::Krel::Object", "::Krel::ImmutableClassObject"):
                    lines.append("%s::%s(const %s& other) noexcept : %s {}" % (name, name, arg, cast))
                lines.append("%s::%s(const Immutable%s& other) noexcept : %s(other.getInterface()) {}"
                             % (name, name, c.name, bname))
            lines.append("%s::%s(::Krel::Interface* interface, ::Krel::Deviant) noexcept"
                         " : %s(::Krel::internal::castRep(::Krel::Object(interface, ::Krel::Deviant()), krelClass(%d))) {}"
                         % (name, name, bname, c.index))
            lines.append("::Krel::ImmutableClass %s::MetaClass() { return ::%s::metamodel::detail::classHandle(%d); }"
                         % (name, ROOT_NAMESPACE, c.index))
            for s in c.secondary():
                targets = [s.cpp_immutable] if immutable else [s.cpp, s.cpp_immutable]
                for t in targets:
                    lines.append("%s::operator %s() const noexcept { return ::Krel::internal::objectAs<%s>(getInterface()); }"
                                 % (name, t, t))
            lines += definitions(c, immutable)
            lines.append("")
    lines.append(ns_close(pkg.namespaces))
    return "\n".join(lines) + "\n"


def registry_header():
    return "\n".join([
        "#pragma once",
        "// " + GENERATED_NOTE,
        "// The descriptors the generated accessors use. Internal to the metamodel library.",
        '#include "Krel/Object.hpp"',
        "",
        ns_open([ROOT_NAMESPACE, "metamodel", "detail"]),
        "extern const ::Krel::internal::PropertyDesc* gProperties[];",
        "const ::Krel::internal::ClassDesc* classDesc(int index);",
        "::Krel::ImmutableClass classHandle(int index);",
        "::Krel::ImmutableType findType(const char* scriptName);",
        "// Hand-written (derived.cpp): the fn(...) functions, registered before the definition, and what",
        "// the table cannot say (initial values, container opposites), applied after it.",
        "void registerDerivedFunctions();",
        "void finishMetamodel();",
        ns_close([ROOT_NAMESPACE, "metamodel", "detail"]),
    ]) + "\n"


def cstr(s):
    return "nullptr" if s is None else '"%s"' % s.replace("\\", "\\\\").replace('"', '\\"')


KIND_CPP = {"attr": "Attribute", "cont": "Containment", "ref": "Reference", "derived": "Derived"}


def registration_source(model):
    lines = ["// " + GENERATED_NOTE, "// The reflective description of the metamodel, registered with Krel.",
             '#include "Krel/Domain.hpp"', '#include "Krel/Exception.hpp"', '#include "Krel/Meta.hpp"',
             '#include "Krel/internal/Access.hpp"',
             '#include "%s/metamodel/Detail.hpp"' % ROOT_NAMESPACE,
             '#include "Registry.hpp"', "",
             ns_open([ROOT_NAMESPACE, "metamodel", "detail"]), "",
             "const ::Krel::internal::PropertyDesc* gProperties[%d];" % max(1, len(model.props)),
             "", "namespace {", "using ::Krel::meta::PropertyKind;", "",
             "const ::Krel::internal::ClassDesc* gClasses[%d];" % max(1, len(model.classes)),
             "::Krel::ImmutableClass gClassHandles[%d];" % max(1, len(model.classes)), ""]
    for c in model.classes:
        if not c.props:
            continue
        lines.append("const ::Krel::meta::PropertySpec kProps%d[] = {  // %s" % (c.index, c.name))
        for p in c.props:
            redef = None
            if p.redefined:
                redef = p.redefined.cls.script + "." + p.redefined.role
            lines.append("    {%s, PropertyKind::%s, %s, %d, %d, %s, %s, %s, %s, %s}," % (
                cstr(p.role), KIND_CPP[p.kind], cstr(type_script(p)), p.lower, p.upper,
                "true" if p.ordered else "false", cstr(",".join(p.subsets) if p.subsets else None), cstr(redef),
                "true" if p.hide else "false", cstr(p.rule_cpp)))
        lines.append("};")
    lines.append("const ::Krel::meta::ClassSpec kClasses[] = {")
    for c in model.classes:
        bases = ",".join(b.script for b in c.bases) if c.bases else None
        props = ("kProps%d, %d" % (c.index, len(c.props))) if c.props else "nullptr, 0"
        lines.append("    {%s, %s, %s, %s}," % (cstr(c.script), cstr(bases), "true" if c.abstract else "false", props))
    lines.append("};")
    for e in model.enums:
        lines.append("const ::Krel::meta::LiteralSpec kLiterals_%s_%s[] = {%s};" % (
            e.package.ident, e.name, ", ".join("{%s, %d}" % (cstr(l), v) for l, v, _ in e.literals)))
    if model.enums:
        lines.append("const ::Krel::meta::EnumSpec kEnums[] = {")
        for e in model.enums:
            lines.append("    {%s, kLiterals_%s_%s, %d}," % (cstr(e.script), e.package.ident, e.name, len(e.literals)))
        lines.append("};")
    if model.valuetypes:
        lines.append("const ::Krel::meta::ValueTypeSpec kValueTypes[] = {%s};" % ", ".join(
            "{%s, %s}" % (cstr(v.script), cstr(v.name)) for v in model.valuetypes))
    domains = []
    for p in model.packages:
        d = p.name.split(".")[0]
        if d not in domains:
            domains.append(d)
    lines.append("const ::Krel::meta::DomainSpec kDomains[] = {%s};" % ", ".join(
        '{"%s", "urn:%s:metamodel:%s"}' % (d, ROOT_NAMESPACE.lower(), d) for d in domains))
    lines.append("const struct {")
    lines.append("    int owner;")
    lines.append("    const char* role;")
    lines.append("} kPropertyOwners[] = {")
    for p in model.props:
        lines.append("    {%d, %s}," % (p.cls.index, cstr(p.role)))
    if not model.props:
        lines.append("    {-1, nullptr},")
    lines.append("};")
    lines += [
        "",
        "void load() {",
        "    registerDerivedFunctions();",
        "    const ::Krel::meta::ModelSpec spec = {\"%s\", kDomains, %d, %s, %d, %s, %d, kClasses, %d};" % (
            SCRIPT_PREFIX, len(domains), "kValueTypes" if model.valuetypes else "nullptr", len(model.valuetypes),
            "kEnums" if model.enums else "nullptr", len(model.enums), len(model.classes)),
        "    ::Krel::meta::define(spec);",
        "    ::Krel::DomainRegistry& registry = ::Krel::DomainRegistry::instance();",
        "    for (std::size_t i = 0; i < sizeof kClasses / sizeof kClasses[0]; ++i) {",
        "        gClassHandles[i] = registry.findClass(kClasses[i].scriptName);",
        "        gClasses[i] = ::Krel::internal::classDescOf(gClassHandles[i]);",
        "    }",
        "    for (std::size_t i = 0; i < sizeof kPropertyOwners / sizeof kPropertyOwners[0]; ++i)",
        "        if (kPropertyOwners[i].owner >= 0)",
        "            gProperties[i] =",
        "                gClassHandles[kPropertyOwners[i].owner].getProperty(kPropertyOwners[i].role).desc();",
        "    finishMetamodel();",
        "}",
        "} // namespace",
        "",
        "Anchor::Anchor() noexcept { ::Krel::meta::registerLoader(\"%s\", &load); }" % SCRIPT_PREFIX,
        "",
        "const ::Krel::internal::ClassDesc* classDesc(int index) {",
        "    if (!gClasses[index])",
        "        registerMetamodel();",
        "    return gClasses[index];",
        "}",
        "",
        "::Krel::ImmutableClass classHandle(int index) {",
        "    if (!gClasses[index])",
        "        registerMetamodel();",
        "    return gClassHandles[index];",
        "}",
        "",
        "::Krel::ImmutableType findType(const char* scriptName) {",
        "    return ::Krel::DomainRegistry::instance().findType(scriptName);",
        "}",
        "",
        ns_close([ROOT_NAMESPACE, "metamodel", "detail"]),
        "",
        ns_open([ROOT_NAMESPACE, "metamodel"]),
        "void registerMetamodel() {",
        "    static const bool done = [] {",
        "        ::Krel::meta::registerLoader(\"%s\", &detail::load);" % SCRIPT_PREFIX,
        "        ::Krel::DomainRegistry::instance().findClass(\"%s\");" % model.classes[0].script,
        "        return true;",
        "    }();",
        "    (void)done;",
        "}",
        ns_close([ROOT_NAMESPACE, "metamodel"]),
    ]
    return "\n".join(lines) + "\n"


def outputs(model):
    """(relative path, content function) of every generated file."""
    files = [("include/%s/metamodel/Detail.hpp" % ROOT_NAMESPACE, lambda: detail_header(model)),
             ("include/%s/metamodel/Metamodel.hpp" % ROOT_NAMESPACE, lambda: umbrella_header(model)),
             ("include/%s/metamodel/ValueTypeNames.hpp" % ROOT_NAMESPACE, value_names_header),
             ("src/Registry.hpp", registry_header),
             ("src/Registration.cpp", lambda: registration_source(model))]
    for pkg in model.packages:
        files.append(("include/%s.hpp" % pkg.path, lambda pkg=pkg: package_header(pkg)))
        files.append(("include/%s/Names.hpp" % pkg.path, lambda pkg=pkg: names_header(pkg)))
        if pkg.enums:
            files.append(("include/%s/Enums.hpp" % pkg.path, lambda pkg=pkg: enums_header(pkg)))
        for c in pkg.classes:
            files.append(("include/%s" % c.header, lambda c=c: class_header(c)))
        files.append(("src/%s.cpp" % pkg.ident, lambda pkg=pkg: package_source(pkg)))
    return files


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return False
    except OSError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)
    return True


def check_functions(model, path):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    known = set(re.findall(r'registerDerived(?:Sequence)?Function\(\s*"(\w+)"', text))
    errors = []
    for p in model.props:
        if p.rule_cpp and p.rule_cpp.startswith("fn("):
            name = p.rule_cpp[3:-1]
            if name not in known:
                errors.append("%d: fn(%s) is not registered in %s" % (p.line, name, os.path.basename(path)))
    if errors:
        raise TableError("\n".join(errors))


def load(table):
    model = Model(parse(table))
    if not model.classes:
        raise TableError("1: the table declares no class")
    resolve(model)
    return model


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--table", required=True)
    ap.add_argument("--out")
    ap.add_argument("--stamp")
    ap.add_argument("--functions", help="hand-written source that registers the fn(...) functions")
    ap.add_argument("--list-outputs", metavar="DIR", help="print the generated source files below DIR and stop")
    args = ap.parse_args(argv)
    try:
        model = load(args.table)
        if args.functions:
            check_functions(model, args.functions)
    except TableError as e:
        for line in str(e).splitlines():
            number, _, text = line.partition(": ")
            print("%s:%s: error: %s" % (args.table, number, text), file=sys.stderr)
        return 1
    except OSError as e:
        print("%s: error: %s" % (args.table, e), file=sys.stderr)
        return 1
    if args.list_outputs:
        for rel, _ in outputs(model):
            print(os.path.join(args.list_outputs, rel))
        return 0
    if not args.out:
        ap.error("--out is required")
    for w in model.warnings:
        number, _, text = w.partition(": ")
        print("%s:%s: note: %s" % (args.table, number, text))
    for rel, content in outputs(model):
        write_if_changed(os.path.join(args.out, rel), content())
    if args.stamp:
        with open(args.stamp, "w") as f:
            f.write("%d classes, %d properties\n" % (len(model.classes), len(model.props)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
