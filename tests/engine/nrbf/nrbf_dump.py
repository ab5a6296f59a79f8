#!/usr/bin/env python3
"""Prints an MS-NRBF stream as JSON, for checking streams from outside the C++ code.

Reads every record into a table of objects by id, then renders the object graph from the header's
root: a class instance becomes a JSON object of its members (preceded by "$class" and "$library"),
an array a list, a string its text, a null `null`, a primitive its value. Forward references are
resolved after the whole stream is read; a reference cycle is an error.

Usage: nrbf_dump.py FILE   (exit status 1 and a message on standard error for a bad stream)
Standard library only.
"""
import json
import struct
import sys


class StreamError(Exception):
    pass


class Reader:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def take(self, n, what):
        if self.pos + n > len(self.data):
            raise StreamError(f"end of data in {what} at byte {self.pos}")
        chunk = self.data[self.pos:self.pos + n]
        self.pos += n
        return chunk

    def u8(self, what):
        return self.take(1, what)[0]

    def i32(self, what):
        return struct.unpack("<i", self.take(4, what))[0]

    def text(self, what):
        length, shift = 0, 0
        for i in range(5):
            b = self.u8(what)
            length |= (b & 0x7F) << shift
            shift += 7
            if not b & 0x80:
                break
        else:
            raise StreamError(f"length of {what} too long at byte {self.pos}")
        return self.take(length, what).decode("utf-8", errors="replace")


# Fixed-size primitives: struct format by primitive type number.
FIXED = {1: "<?", 2: "<B", 6: "<d", 7: "<h", 8: "<i", 9: "<q", 10: "<b", 11: "<f",
         12: "<q", 13: "<Q", 14: "<H", 15: "<I", 16: "<Q"}


def read_primitive(r, ptype):
    if ptype in FIXED:
        fmt = FIXED[ptype]
        return struct.unpack(fmt, r.take(struct.calcsize(fmt), "a primitive"))[0]
    if ptype == 5:  # decimal, as text
        return r.text("a decimal")
    if ptype == 3:  # one UTF-8 character
        first = r.u8("a char")
        extra = 0 if first < 0x80 else 1 if first < 0xE0 else 2 if first < 0xF0 else 3
        return (bytes([first]) + r.take(extra, "a char")).decode("utf-8", errors="replace")
    raise StreamError(f"primitive type {ptype} cannot be read")


def read_additional(r, btype):
    """Additional type information of a binary type: returns the primitive type or None."""
    if btype in (0, 7):
        return r.u8("a primitive type")
    if btype == 3:
        r.text("a system class name")
    elif btype == 4:
        r.text("a class name")
        r.i32("a library id")
    return None


class Stream:
    def __init__(self, data):
        self.r = Reader(data)
        self.objects = {}    # id -> ("string", text) | ("class", name, library id, names, values) | ("array", values)
        self.metadata = {}   # id -> (name, library id, member names, member types, primitive types)
        self.libraries = {}  # id -> name
        self.root = None

    def parse(self):
        r = self.r
        if r.u8("the header") != 0:
            raise StreamError("no header record")
        self.root = r.i32("root id")
        r.i32("header id")
        r.i32("major version")
        r.i32("minor version")
        while True:
            t = r.u8("a record type")
            if t == 11:
                break
            if t == 12:
                self.library()
            else:
                self.object(t)
        if r.pos != len(r.data):
            raise StreamError(f"data after the end record at byte {r.pos}")

    def library(self):
        lib_id = self.r.i32("library id")
        self.libraries[lib_id] = self.r.text("library name")

    def value(self, in_array=False):
        """One member or element value: ("ref", id), ("null", count) or ("prim", value)."""
        r = self.r
        while True:
            t = r.u8("a value record")
            if t == 12:
                self.library()
                continue
            if t == 9:
                return ("ref", r.i32("a reference"))
            if t == 10:
                return ("null", 1)
            if t == 13 and in_array:
                return ("null", r.u8("null count"))
            if t == 14 and in_array:
                return ("null", r.i32("null count"))
            if t == 8:
                return ("prim", read_primitive(r, r.u8("a primitive type")))
            return ("ref", self.object(t))

    def members(self, meta):
        _, _, names, types, prims = meta
        values = []
        for i in range(len(names)):
            if types is not None and types[i] == 0:
                values.append(("prim", read_primitive(self.r, prims[i])))
            else:
                values.append(self.value())
        return values

    def elements(self, count):
        values = []
        while len(values) < count:
            v = self.value(in_array=True)
            if v[0] == "null":
                values.extend([("null", 1)] * v[1])
            else:
                values.append(v)
        if len(values) != count:
            raise StreamError("a null run passes the end of an array")
        return values

    def object(self, t):
        r = self.r
        start = r.pos - 1
        obj_id = r.i32("an object id")
        if t == 6:
            obj = ("string", r.text("a string"))
        elif t == 1:
            meta = self.metadata[r.i32("a metadata id")]
            obj = ("class", meta[0], meta[1], meta[2], self.members(meta))
        elif t in (2, 3, 4, 5):
            name = r.text("a class name")
            names = [r.text("a member name") for _ in range(r.i32("member count"))]
            types = prims = None
            if t in (4, 5):
                types = [r.u8("a binary type") for _ in names]
                prims = [read_additional(r, b) for b in types]
            lib_id = r.i32("a library id") if t in (3, 5) else None
            meta = (name, lib_id, names, types, prims)
            self.metadata[obj_id] = meta
            obj = ("class", name, lib_id, names, self.members(meta))
        elif t == 7:
            shape = r.u8("an array shape")
            rank = r.i32("a rank")
            count = 1
            for _ in range(rank):
                count *= r.i32("a length")
            if shape in (3, 4, 5):
                for _ in range(rank):
                    r.i32("a lower bound")
            btype = r.u8("an element type")
            ptype = read_additional(r, btype)
            if btype == 0:
                obj = ("array", [("prim", read_primitive(r, ptype)) for _ in range(count)])
            else:
                obj = ("array", self.elements(count))
        elif t in (16, 17):
            obj = ("array", self.elements(r.i32("a length")))
        elif t == 15:
            count = r.i32("a length")
            ptype = r.u8("a primitive type")
            obj = ("array", [("prim", read_primitive(r, ptype)) for _ in range(count)])
        else:
            raise StreamError(f"record type {t} at byte {start} is not an object")
        if obj_id in self.objects:
            raise StreamError(f"object id {obj_id} defined twice")
        self.objects[obj_id] = obj
        return obj_id

    def render(self, value, path=()):
        kind, arg = value
        if kind == "null":
            return None
        if kind == "prim":
            return arg
        if arg in path:
            raise StreamError(f"reference cycle through object {arg}")
        if arg not in self.objects:
            raise StreamError(f"reference to missing object {arg}")
        obj = self.objects[arg]
        inner = path + (arg,)
        if obj[0] == "string":
            return obj[1]
        if obj[0] == "array":
            return [self.render(v, inner) for v in obj[1]]
        _, name, lib_id, names, values = obj
        out = {"$class": name, "$library": self.libraries.get(lib_id)}
        for member, v in zip(names, values):
            out[member] = self.render(v, inner)
        return out


def main(argv):
    if len(argv) != 2:
        print("usage: nrbf_dump.py FILE", file=sys.stderr)
        return 2
    with open(argv[1], "rb") as f:
        data = f.read()
    try:
        stream = Stream(data)
        stream.parse()
        graph = stream.render(("ref", stream.root))
    except (StreamError, KeyError, struct.error) as e:
        print(f"bad stream: {e}", file=sys.stderr)
        return 1
    print(json.dumps(graph, indent=2, ensure_ascii=True))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
