#!/usr/bin/env python3
"""cmake/cover.py's shaping of llvm-cov's function records: which files count,
instantiations as one function, a record seen in two objects once, the shares,
and unrun.txt's mark of what only the tests enter.

usage: cover_test.py <source dir>
"""
import os
import sys
import unittest

sys.path.insert(0, os.path.join(sys.argv.pop(1) if len(sys.argv) > 1 else ".", "cmake"))
import cover  # noqa: E402

SRC = "/src"
TREE = "/src/build-cover"


def record(name, count, path, line, column=1, file_id=0):
    # llvm-cov export's region: line, column, end line, end column, count, file, expanded file, kind
    return (name, count, [path], [[line, column, line + 3, 1, count, file_id, 0, 0]])


class Shaping(unittest.TestCase):
    def test_only_the_clients_own_files_count(self):
        cases = [
            ("/src/ui/screens/shop/Shop.cpp", "ui/screens/shop/Shop.cpp"),
            ("../engine/Ref.h", "engine/Ref.h"),  # from the tree, where the units compile
            ("./../net/A.cpp", "net/A.cpp"),
            ("../tests/e2e/RoadPlay.cpp", None),
            ("gen/messages/Login_generated.h", None),
            ("/usr/include/c++/12/bits/vector.tcc", None),
            ("../apps", None),
        ]
        for path, want in cases:
            self.assertEqual(cover.client_file(path, SRC, TREE), want, path)

    def test_instantiations_add_up_and_a_record_of_two_objects_counts_once(self):
        names = {"_Z1fIiEvv": "void f<int>()", "_Z1fIdEvv": "void f<double>()", "_Z1gv": "g()",
                 "_Z1hv": "h()", "/src/net/A.cpp:_ZL1kv": "k()"}
        records = [
            record("_Z1fIiEvv", 3, "/src/engine/T.h", 10),
            record("_Z1fIdEvv", 0, "/src/engine/T.h", 10),
            record("_Z1fIiEvv", 3, "/src/engine/T.h", 10),  # the same record from a second object
            record("_Z1gv", 0, "/src/engine/T.h", 20),
            # a macro's expansion leads; the function's own first region is file 0
            ("_Z1hv", 5, ["/src/net/A.cpp", "/src/net/M.h"], [[7, 1, 7, 9, 5, 1, 0, 0], [12, 4, 14, 1, 5, 0, 0, 0]]),
            record("/src/net/A.cpp:_ZL1kv", 1, "/src/net/A.cpp", 30),
            record("_Z1gv", 9, "/src/tests/T.cpp", 5),
        ]
        got = sorted(cover.group(records, SRC, TREE, names).values(), key=lambda f: (f[1], f[2]))
        self.assertEqual(got, [[3, "engine/T.h", 10, "void f<double>()"], [0, "engine/T.h", 20, "g()"],
                               [5, "net/A.cpp", 12, "h()"], [1, "net/A.cpp", 30, "k()"]])

    def test_functions_of_one_line_with_other_names_stay_apart(self):
        names = {"_ZN1A4TypeEv": "A::Type()", "_ZN1A6StaticEv": "A::Static()"}
        records = [record("_ZN1A4TypeEv", 1, "/src/ui/A.h", 4), record("_ZN1A6StaticEv", 0, "/src/ui/A.h", 4)]
        self.assertEqual(len(cover.group(records, SRC, TREE, names)), 2)

    def test_file_local_names_read_without_their_file_and_unique_suffix(self):
        got = cover.demangle(["_ZL1fi.__uniq.1897", "../net/A.cpp:_ZL1gv", "unity_0_cxx.cxx:_ZN1A1hEv"])
        self.assertEqual(list(got.values()), ["f(int)", "g()", "A::h()"])

    def test_shares_per_top_folder_and_screen_feature(self):
        functions = [[1, "ui/screens/shop/S.cpp", 1, "a"], [0, "ui/screens/shop/S.cpp", 2, "b"],
                     [0, "ui/screens/mail/M.cpp", 1, "c"], [2, "ui/hud/H.cpp", 1, "d"], [4, "engine/E.cpp", 1, "e"]]
        lines = [" ".join(l.split()) for l in cover.shares(functions)]
        self.assertEqual(lines, ["engine/ 1/1 100.0 %", "ui/ 2/4 50.0 %", "ui/screens/mail/ 0/1 0.0 %",
                                 "ui/screens/shop/ 1/2 50.0 %", "all 3/5 60.0 %"])

    def test_unrun_marks_what_only_the_tests_enter(self):
        client = {("a.cpp", 1, 1, "f"): [0, "ui/a.cpp", 1, "f()"], ("a.cpp", 5, 1, "g"): [0, "ui/a.cpp", 5, "g()"],
                  ("a.cpp", 9, 1, "h"): [2, "ui/a.cpp", 9, "h()"]}
        tested = {("a.cpp", 5, 1, "g"), ("a.cpp", 9, 1, "h")}
        self.assertEqual(cover.unrun(client, tested), ["ui/a.cpp:1 f()", "ui/a.cpp:5 g()\t" + cover.TESTED])
        self.assertEqual(cover.tsv(client.values()), ["0\tui/a.cpp\tf()", "0\tui/a.cpp\tg()", "2\tui/a.cpp\th()"])


if __name__ == "__main__":
    unittest.main()
