"""The generator's checks of a table: each faulty table is reported with its line, and nothing is written."""

import atexit
import contextlib
import io
import os
import shutil
import sys
import tempfile
import textwrap
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
import generate  # noqa: E402


def make_temp_dir():
    """A fresh folder that is removed when the test run ends."""
    path = tempfile.mkdtemp(prefix="quarrin-gen-")
    atexit.register(shutil.rmtree, path, True)
    return path

HEADER = """
package foundation
class NamedElement abstract
  attr    Name            String              0..1
"""


def run(table_text, *extra):
    """Runs the generator on a table text; returns (exit code, stderr, output dir)."""
    tmp = make_temp_dir()
    path = os.path.join(tmp, "t.tbl")
    with open(path, "w") as f:
        f.write(textwrap.dedent(table_text))
    out = os.path.join(tmp, "out")
    err = io.StringIO()
    with contextlib.redirect_stderr(err), contextlib.redirect_stdout(io.StringIO()):
        code = generate.main(["--table", path, "--out", out] + list(extra))
    return code, err.getvalue(), out


class TableErrors(unittest.TestCase):
    CASES = [
        ("unknown type", HEADER + "  ref x Nowhere 0..1\n", ":5: error: unknown type 'Nowhere'"),
        ("attr of a class", HEADER + "  attr x NamedElement 0..1\n", ":5: error: attr 'x' needs a value type"),
        ("ref of a value", HEADER + "  ref x String *\n", ":5: error: ref 'x' needs a class type"),
        ("role twice", HEADER + "  attr Name String 1\n", ":5: error: role 'Name' given twice"),
        ("framework role", HEADER + "  attr content String 1\n", "'content' is a property of the framework"),
        ("bad multiplicity", HEADER + "  attr x String 2\n", ":5: error: multiplicity must be"),
        ("unknown option", HEADER + "  attr x String * sorted\n", ":5: error: unknown option 'sorted'"),
        ("rule on a stored property", HEADER + "  attr x String 1 = fn(x)\n", "only a derived property"),
        ("derived without rule", HEADER + "  derived x String 1\n", "has no rule"),
        ("unknown rule", HEADER + "  derived x String 1 = magic(Name)\n", "unknown rule"),
        ("filter of a missing role", HEADER + "  derived x NamedElement * = filter(kids)\n", "has no role 'kids'"),
        ("empty union", HEADER + "  derived x NamedElement * = union()\n", "no property subsets it"),
        ("container into a list", HEADER + "  derived x NamedElement * = container\n", "single-valued"),
        ("inverse of a value", HEADER + "  derived x NamedElement * = inverse(NamedElement.Name)\n",
         "has no reference 'Name'"),
        ("select of a non-enum", HEADER + "  cont kids NamedElement *\n  derived x NamedElement * = select(kids, Name=A)\n",
         "no enumeration attribute 'Name'"),
        ("subsets nothing", HEADER + "  cont kids NamedElement * subsets=all\n", "subsets unknown property 'all'"),
        ("redefines a non-base", HEADER + "  attr y String 0..1\nclass Other\n  attr y String 0..1 redefines=NamedElement.y\n",
         "not a property of a base"),
        ("accessor collision", HEADER + "  attr x String 0..1\n  attr X String 0..1\n",
         "accessors collide in NamedElement: 'hasX'"),
        ("handle member", HEADER + "  attr destroy String 1\n", "would hide a member of the framework handles"),
        ("base cycle", "package a\nclass A : B\nclass B : A\n", "cyclic base classes"),
        ("unknown base", "package a\nclass A : Nope\n", "unknown class 'Nope'"),
        ("no package", "class A\n", ":1: error: a 'package' line must come first"),
        ("property without class", "package a\n  attr x String 1\n", "needs a class above it"),
        ("proxy kind as class", "package a\nclass ReparentProxy\n", "proxy kind"),
        ("other value type", "package a\nvaluetype Money\nclass A\n", "only hand-written value type is DataSize"),
        ("duplicate literal", "package a\nenum E\n  X = 0\n  X = 1\nclass A\n", "literal 'X' given twice"),
        ("literal clashing with a member", "package a\nenum E\n  value = 0\nclass A\n", "clashes with a member"),
        ("ambiguous package", "package a.x\nclass A\npackage b.x\nclass B\n  ref r x.A 0..1\n", "is ambiguous"),
    ]

    def test_each_fault_is_reported_with_its_line(self):
        for name, table, expected in self.CASES:
            with self.subTest(name):
                code, err, out = run(table)
                self.assertEqual(code, 1, err)
                self.assertIn(expected, err)
                self.assertFalse(os.path.exists(out))

    def test_unregistered_function_is_reported(self):
        tmp = make_temp_dir()
        fns = os.path.join(tmp, "derived.cpp")
        with open(fns, "w") as f:
            f.write('registerDerivedFunction("known", &known);\n')
        code, err, _ = run(HEADER + "  derived a String 1 = fn(known)\n  derived b String 1 = fn(unknown)\n",
                           "--functions", fns)
        self.assertEqual(code, 1)
        self.assertIn(":6: error: fn(unknown) is not registered", err)
        self.assertNotIn("fn(known)", err)


class Output(unittest.TestCase):
    TABLE = HEADER + """
class Item : NamedElement
  cont    Item            Item                *
  attr    class           String              0..1
enum Kind
  default = 0
  Other = 1
"""

    def test_names_that_cpp_cannot_take_get_an_underscore(self):
        code, err, out = run(self.TABLE)
        self.assertEqual(code, 0, err)
        with open(os.path.join(out, "include/Velmora/metamodel/foundation/Item.hpp")) as f:
            header = f.read()
        self.assertIn(" Item_() const;", header)
        self.assertIn(" class_() const;", header)
        self.assertIn("void setClass_(const ::Krel::String& value) const;", header)
        with open(os.path.join(out, "include/Velmora/metamodel/foundation/Enums.hpp")) as f:
            self.assertIn("default_ = 0,", f.read())
        with open(os.path.join(out, "src/Registration.cpp")) as f:
            registration = f.read()
        self.assertIn('{"Item", PropertyKind::Containment, "Velmora.metamodel.foundation.Item"', registration)
        self.assertIn('{"default", 0}', registration)

    def test_unchanged_files_are_not_rewritten(self):
        code, _, out = run(self.TABLE)
        self.assertEqual(code, 0)
        path = os.path.join(out, "src/foundation.cpp")
        os.utime(path, (1, 1))
        table = os.path.join(os.path.dirname(out), "t.tbl")
        with contextlib.redirect_stdout(io.StringIO()):
            self.assertEqual(generate.main(["--table", table, "--out", out]), 0)
        self.assertEqual(os.stat(path).st_mtime, 1)

    def test_listed_outputs_match_the_written_files(self):
        code, _, out = run(self.TABLE)
        self.assertEqual(code, 0)
        table = os.path.join(os.path.dirname(out), "t.tbl")
        listing = io.StringIO()
        with contextlib.redirect_stdout(listing):
            generate.main(["--table", table, "--list-outputs", out])
        listed = sorted(listing.getvalue().split())
        written = sorted(os.path.join(d, n) for d, _, ns in os.walk(out) for n in ns)
        self.assertEqual(listed, written)


class RealTable(unittest.TestCase):
    def test_the_metamodel_table_and_the_sample_are_valid(self):
        root = os.path.dirname(os.path.dirname(HERE))
        for table in (os.path.join(root, "metamodel.tbl"), os.path.join(HERE, "sample.tbl")):
            if not os.path.exists(table):
                continue
            with self.subTest(table):
                model = generate.load(table)
                generate.check_functions(model, os.path.join(root, "derived.cpp"))


if __name__ == "__main__":
    unittest.main()
