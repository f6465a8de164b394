#!/usr/bin/python3
"""Writes generator/canonical_composition_table.h: the combining marks of every Unicode plane,
as ranges (the one table of them: the stored-text rule, the fields and the CLI's display all
read it), and the canonical
compositions (base + one mark -> one character) of every character a Windows
single-byte code page (874, 1250-1258) holds. Run once when the Unicode version moves on; the
core then composes without a Unicode library.
Usage: scripts/generate-composition-table.py > generator/canonical_composition_table.h"""
import codecs
import sys
import unicodedata

CODE_PAGES = ["cp874"] + ["cp%d" % number for number in range(1250, 1259)]


def held_characters():
    held = set()
    for code_page in CODE_PAGES:
        for byte in range(256):
            try:
                held.add(bytes([byte]).decode(code_page))
            except UnicodeDecodeError:
                pass
    return held


def compositions(held):
    pairs = []
    for character in sorted(held):
        decomposition = unicodedata.decomposition(character)
        if not decomposition or decomposition.startswith("<"):
            continue  # none, or a compatibility one
        parts = [int(part, 16) for part in decomposition.split()]
        if len(parts) != 2:
            continue  # a singleton, which composition never makes
        if unicodedata.normalize("NFC", chr(parts[0]) + chr(parts[1])) != character:
            continue  # excluded from composition
        pairs.append((parts[0], parts[1], ord(character)))
    return sorted(pairs)


def mark_ranges():
    ranges = []
    for code_point in range(0x110000):
        if unicodedata.category(chr(code_point)) not in ("Mn", "Mc", "Me"):
            continue
        if ranges and ranges[-1][1] == code_point - 1:
            ranges[-1][1] = code_point
        else:
            ranges.append([code_point, code_point])
    return ranges


def main():
    out = sys.stdout
    out.write("// Written by scripts/generate-composition-table.py from Unicode %s; do not edit.\n"
              % unicodedata.unidata_version)
    out.write("// The combining marks (categories Mn, Mc, Me) of every plane as ranges, and the\n"
              "// canonical compositions of the characters Windows' single-byte code pages hold,\n"
              "// sorted by base and mark.\n")
    out.write("#pragma once\n\n#include <array>\n\n// clang-format off\nnamespace xolrc::composition_table {\n\n")
    out.write("struct MarkRange {\n    char32_t first;\n    char32_t last;\n};\n\n")
    out.write("// Every character a code page holds lies in the Basic Multilingual Plane: 16 bits.\n")
    out.write("struct Composition {\n    char16_t base;\n    char16_t mark;\n"
              "    char16_t composed;\n};\n\n")
    ranges = mark_ranges()
    out.write("inline constexpr std::array<MarkRange, %d> kCombiningMarks = {{\n" % len(ranges))
    for first, last in ranges:
        out.write("    {0x%04X, 0x%04X},\n" % (first, last))
    out.write("}};\n\n")
    pairs = compositions(held_characters())
    out.write("inline constexpr std::array<Composition, %d> kCompositions = {{\n" % len(pairs))
    for base, mark, composed in pairs:
        out.write("    {0x%04X, 0x%04X, 0x%04X},\n" % (base, mark, composed))
    out.write("}};\n\n}  // namespace xolrc::composition_table\n// clang-format on\n")


if __name__ == "__main__":
    main()
