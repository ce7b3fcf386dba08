#!/usr/bin/env python3
"""Leaves optional play words out of a question bank instead of writing them as "".

The bank's reader takes a question's `play` strictly: every word is one of its list, and a
word that does not apply (a Tag's base, a runner who holds and so runs to nowhere, the half of
an inning that is not stated) is left out. An empty word "" is refused like any unknown word.
This tool turns a bank written the old way, with "" for "none", into the new one by removing
every `"key": ""` of a play's word fields, and changes nothing else: the file keeps its layout,
its order of keys and every other value, and running it again changes nothing.

    tools/bankfix/strip_empty_words.py [--check] [BANK ...]

BANK defaults to content/data/questions.json. With --check nothing is written, and the exit
status is 1 when a bank still holds empty words (0 when none does).
"""
import argparse
import json
import pathlib
import re
import sys

# The word fields of a play (game/plays/play.hpp): every key whose value is a vocabulary word.
WORD_KEYS = ("player", "base", "speed", "start", "runsTo", "lead", "kind", "location",
             "strength", "fielder", "infield", "half", "action", "runner")

_KEYS = "|".join(WORD_KEYS)
# An empty word on a line of its own, followed by another key, after one, or alone in its
# record.
_OWN_LINE = re.compile(r'^[ \t]*"(?:%s)"[ \t]*:[ \t]*""[ \t]*,[ \t]*\n' % _KEYS, re.MULTILINE)
_BEFORE_ANOTHER = re.compile(r'"(?:%s)"\s*:\s*""\s*,[ \t]*' % _KEYS)
_AFTER_ANOTHER = re.compile(r',\s*"(?:%s)"\s*:\s*""(?=\s*\})' % _KEYS)
_ALONE = re.compile(r'(?<=\{)\s*"(?:%s)"\s*:\s*""\s*(?=\})' % _KEYS)


_PATTERNS = (_OWN_LINE, _BEFORE_ANOTHER, _AFTER_ANOTHER, _ALONE)


def count_empty_words(text):
    """How many empty words of a play the bank's text holds."""
    count = 0

    def walk(value):
        nonlocal count
        if isinstance(value, dict):
            count += sum(1 for k, v in value.items() if k in WORD_KEYS and v == "")
            for v in value.values():
                walk(v)
        elif isinstance(value, list):
            for v in value:
                walk(v)

    for category in json.loads(text).get("categoriesQuestionData", []):
        for question in category.get("questions", []):
            if isinstance(question, dict):
                walk(question.get("play"))
    return count


def strip_record(record):
    """Removes the empty words of one play record and of the records inside it."""
    if isinstance(record, dict):
        for key in [k for k, v in record.items() if k in WORD_KEYS and v == ""]:
            del record[key]
        for value in record.values():
            strip_record(value)
    elif isinstance(record, list):
        for value in record:
            strip_record(value)


def stripped_bank(bank):
    """The bank with every question's play stripped of its empty words."""
    for category in bank.get("categoriesQuestionData", []):
        for question in category.get("questions", []):
            if isinstance(question, dict) and "play" in question:
                strip_record(question["play"])
    return bank


def strip_text(text, source):
    """The bank's text without its empty words, checked against the same change made on the
    parsed bank, so that nothing but those keys can have gone."""
    wanted = stripped_bank(json.loads(text))
    out = text
    for pattern in _PATTERNS:
        out = pattern.sub("", out)
    if json.loads(out) != wanted:
        raise SystemExit(f"{source}: an empty word outside a play, or a layout this tool does "
                         "not know; nothing was written")
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--check", action="store_true",
                        help="write nothing; exit 1 when a bank still holds empty words")
    parser.add_argument("banks", nargs="*", type=pathlib.Path,
                        default=[pathlib.Path(__file__).resolve().parents[2] /
                                 "content/data/questions.json"])
    args = parser.parse_args()
    pending = 0
    for path in args.banks:
        text = path.read_text(encoding="utf-8")
        out = strip_text(text, path)
        if out == text:
            print(f"{path}: no empty words")
            continue
        removed = count_empty_words(text)
        if args.check:
            print(f"{path}: {removed} empty words to leave out")
            pending += 1
        else:
            path.write_text(out, encoding="utf-8")
            print(f"{path}: left out {removed} empty words")
    return 1 if pending else 0


if __name__ == "__main__":
    sys.exit(main())
