#!/usr/bin/env python3
"""Runs a track element case (tests/data/elements/<element>.json) headless and checks the
trace against the case's expectations; reports each failed expectation with trace lines.

  element_check.py ROLLGAME CASE.json [--keep DIR]   run the case, then check its trace
  element_check.py --trace TRACE CASE.json           check an existing trace only

A case is a JSON object:
  "about"        what the case shows (printed on failure)
  "args"         rollgame arguments besides --headless/--script/--trace, e.g. --track, --seed
  "script"       the input script (a JSON array of steps, as for --script)
  "trace_kinds"  kinds to trace (default track,wheel,race_end,script,msg)
  "exit"         expected exit status (default 0)
  "expect"       the expectations, checked in order:

  {"then": MATCH, "name": N, "check": [COND...], "within": S}
      the first entry after the last "then" entry that matches MATCH (and, with "within",
      at most S seconds after it); its fields must pass every COND; "name" lets later
      expectations refer to it.
  {"count": MATCH, "is": K, "from": N1, "to": N2}
      exactly K entries match between the named entries (exclusive; default: the whole trace).
  {"samples": MATCH, "from": N1, "to": N2, "where": [COND...], "all": [COND...],
   "steady": [[PATH, TOL]...], "trend": [PATH, "up"|"down"], "at_least": K}
      the matching entries between N1 and N2 that pass "where" (at least K, default 1):
      each passes every "all" COND; each steady PATH stays within TOL of its first value;
      the trend PATH ends above ("up") or below ("down") where it started.

Any "count" or "samples" expectation may carry "known_fault": "what is wrong": a fault
reported and not yet fixed. Its failure is printed as a known fault and the case passes;
once it no longer fails, the case fails until the mark is removed.

MATCH is an object of PATH: value that an entry must have (e.g. {"kind": "track",
"event": "launch"}). PATH is a dotted field path, list positions by number ("pos.1" is y).
COND is [PATH, OP, VALUE] or [PATH, "~", VALUE, TOL] with OP one of == != < <= > >= ~;
VALUE is a literal or "$NAME.PATH" (a field of a named entry), optionally followed by
"+ X", "- X" or "* X" with a number X.
"""
import json
import os
import re
import subprocess
import sys
import tempfile

DEFAULT_KINDS = "track,wheel,race_end,script,msg"
REF = re.compile(r"^\$(\w+)\.([\w.]+)\s*(?:([-+*])\s*(-?[\d.eE+-]+))?$")
MISSING = object()


class CaseError(Exception):
    """The case file itself is wrong (not a failed expectation)."""


def field(entry, path):
    value = entry
    for part in str(path).split("."):
        if isinstance(value, list) and part.lstrip("-").isdigit():
            index = int(part)
            if not -len(value) <= index < len(value):
                return MISSING
            value = value[index]
        elif isinstance(value, dict) and part in value:
            value = value[part]
        else:
            return MISSING
    return value


def matches(entry, match):
    return all(field(entry, path) == want for path, want in match.items())


class Checker:
    def __init__(self, entries, lines):
        self.entries = entries  # parsed trace entries
        self.lines = lines      # their text, for messages
        self.named = {}         # name -> index into entries
        self.cursor = -1        # index of the last "then" entry
        self.failures = []
        self.known = []         # failures of expectations marked "known_fault"

    # --- values and conditions --------------------------------------------------------------

    def value(self, operand):
        if not isinstance(operand, str) or not operand.startswith("$"):
            return operand
        m = REF.match(operand)
        if not m:
            raise CaseError(f"bad reference {operand!r} (expects $NAME.PATH, optionally + - * a number)")
        name, path, op, number = m.groups()
        if name not in self.named:
            raise CaseError(f"{operand!r} refers to {name!r}, which no earlier \"then\" named")
        value = field(self.entries[self.named[name]], path)
        if value is MISSING:
            raise CaseError(f"{operand!r}: the {name!r} entry has no {path}")
        if op:
            value = {"+": value + float(number), "-": value - float(number), "*": value * float(number)}[op]
        return value

    def failed_condition(self, entry, cond):
        """None when `entry` passes `cond`, else why not."""
        if not isinstance(cond, list) or len(cond) not in (3, 4):
            raise CaseError(f"a condition is [PATH, OP, VALUE] or [PATH, \"~\", VALUE, TOL], not {cond!r}")
        path, op, operand = cond[0], cond[1], cond[2]
        want = self.value(operand)
        got = field(entry, path)
        if got is MISSING:
            return f"no field {path}"
        try:
            ok = {
                "==": lambda: got == want,
                "!=": lambda: got != want,
                "<": lambda: got < want,
                "<=": lambda: got <= want,
                ">": lambda: got > want,
                ">=": lambda: got >= want,
                "~": lambda: abs(got - want) <= (cond[3] if len(cond) == 4 else 1e-6),
            }[op]()
        except KeyError:
            raise CaseError(f"unknown condition operator {op!r}")
        except TypeError:
            return f"{path} = {got!r} cannot be compared with {want!r}"
        if ok:
            return None
        shown = f"{operand} = {want!r}" if isinstance(operand, str) and operand.startswith("$") else repr(want)
        tol = f" (within {cond[3] if len(cond) == 4 else 1e-6})" if op == "~" else ""
        return f"{path} = {got!r}, expected {op} {shown}{tol}"

    # --- ranges and messages ----------------------------------------------------------------

    def bound(self, name, default):
        if name is None:
            return default
        if name not in self.named:
            raise CaseError(f"range bound {name!r} was not named by an earlier \"then\"")
        return self.named[name]

    def between(self, exp):
        low = self.bound(exp.get("from"), -1)
        high = self.bound(exp.get("to"), len(self.entries))
        return range(low + 1, high)

    def line(self, index):
        text = self.lines[index]
        return f"trace line {index + 1}: {text if len(text) <= 240 else text[:240] + '...'}"

    def fail(self, number, exp, reason, at=()):
        self.failures.append((number, exp, reason, list(at)))

    # --- the expectations ---------------------------------------------------------------------

    def check_then(self, number, exp):
        match = exp["then"]
        start = self.cursor + 1
        since = self.entries[self.cursor]["t"] if self.cursor >= 0 else None
        for i in range(start, len(self.entries)):
            entry = self.entries[i]
            if not matches(entry, match):
                continue
            if "within" in exp and since is not None and entry["t"] - since > exp["within"]:
                self.fail(number, exp, f"the first match came {entry['t'] - since:.3f} s after the last "
                          f"\"then\", more than {exp['within']} s", [i])
                return False
            self.cursor = i
            if "name" in exp:
                self.named[exp["name"]] = i
            bad = [r for r in (self.failed_condition(entry, c) for c in exp.get("check", [])) if r]
            if bad:
                self.fail(number, exp, "; ".join(bad), [i])
            return True
        after = f" after trace line {start}" if start > 0 else ""
        self.fail(number, exp, f"no entry matches{after}", [self.cursor] if self.cursor >= 0 else [])
        return False

    def check_count(self, number, exp):
        found = [i for i in self.between(exp) if matches(self.entries[i], exp["count"])]
        if len(found) != exp["is"]:
            self.fail(number, exp, f"{len(found)} entries match, expected {exp['is']}", found[:6])

    def check_samples(self, number, exp):
        where = exp.get("where", [])
        chosen = [i for i in self.between(exp)
                  if matches(self.entries[i], exp["samples"])
                  and not any(self.failed_condition(self.entries[i], c) for c in where)]
        if len(chosen) < exp.get("at_least", 1):
            self.fail(number, exp, f"{len(chosen)} samples, expected at least {exp.get('at_least', 1)}")
            return
        for cond in exp.get("all", []):
            for i in chosen:
                reason = self.failed_condition(self.entries[i], cond)
                if reason:
                    self.fail(number, exp, f"sample {chosen.index(i) + 1} of {len(chosen)}: {reason}", [i])
                    break
        for path, tol in exp.get("steady", []):
            first = field(self.entries[chosen[0]], path)
            for i in chosen:
                got = field(self.entries[i], path)
                if got is MISSING or first is MISSING or abs(got - first) > tol:
                    self.fail(number, exp, f"{path} went from {first} to {got} (steady within {tol})",
                              [chosen[0], i])
                    break
        if "trend" in exp:
            path, way = exp["trend"]
            first, last = field(self.entries[chosen[0]], path), field(self.entries[chosen[-1]], path)
            if way not in ("up", "down"):
                raise CaseError(f"trend is \"up\" or \"down\", not {way!r}")
            if first is MISSING or last is MISSING or not (last > first if way == "up" else last < first):
                self.fail(number, exp, f"{path} went from {first} to {last}, expected {way}",
                          [chosen[0], chosen[-1]])

    def run(self, expectations):
        for number, exp in enumerate(expectations, 1):
            before = len(self.failures)
            if "then" in exp:
                if "known_fault" in exp:
                    raise CaseError(f"expectation {number}: a \"then\" cannot be a known fault")
                if not self.check_then(number, exp):
                    break  # later expectations read on from this entry
            elif "count" in exp:
                self.check_count(number, exp)
            elif "samples" in exp:
                self.check_samples(number, exp)
            else:
                raise CaseError(f"expectation {number} needs \"then\", \"count\" or \"samples\": {exp}")
            if "known_fault" in exp:
                if len(self.failures) > before:
                    self.known.extend(self.failures[before:])
                    del self.failures[before:]
                else:
                    self.fail(number, exp, "the known fault no longer shows: drop \"known_fault\" from the case")
        return self.failures


def check_trace(trace_path, case, case_name):
    with open(trace_path) as f:
        lines = f.read().splitlines()
    entries = [json.loads(line) for line in lines]
    checker = Checker(entries, lines)
    failures = checker.run(case.get("expect", []))
    for label, found in (("known fault", checker.known), ("FAIL", failures)):
        for number, exp, reason, at in found:
            print(f"{label} {case_name}: expectation {number} {json.dumps(exp)}: {reason}", file=sys.stderr)
            for i in at:
                if 0 <= i < len(lines):
                    print(f"    {checker.line(i)}", file=sys.stderr)
    return not failures


def run_case(rollgame, case, case_name, folder):
    script = os.path.join(folder, "script.json")
    trace = os.path.join(folder, "trace.jsonl")
    with open(script, "w") as f:
        json.dump(case.get("script", []), f)
    command = [rollgame, "--headless", "--script", script, "--trace", trace,
               "--trace-kinds", case.get("trace_kinds", DEFAULT_KINDS)] + case.get("args", [])
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != case.get("exit", 0):
        print(f"FAIL {case_name}: rollgame exited {done.returncode}, expected {case.get('exit', 0)}\n"
              f"    {' '.join(command)}\n{done.stderr}", file=sys.stderr)
        return None
    return trace


def main(argv):
    if len(argv) >= 3 and argv[0] == "--trace":
        trace, case_file, rollgame, keep = argv[1], argv[2], None, None
    elif len(argv) in (2, 4) and (len(argv) == 2 or argv[2] == "--keep"):
        rollgame, case_file, trace, keep = argv[0], argv[1], None, argv[3] if len(argv) == 4 else None
    else:
        print(__doc__, file=sys.stderr)
        return 2
    case_name = os.path.basename(case_file)
    try:
        with open(case_file) as f:
            case = json.load(f)
        if rollgame:
            folder = keep or tempfile.mkdtemp(prefix="roll-element-")
            os.makedirs(folder, exist_ok=True)
            trace = run_case(rollgame, case, case_name, folder)
            if trace is None:
                return 1
        ok = check_trace(trace, case, case_name)
    except CaseError as e:
        print(f"FAIL {case_name}: the case is wrong: {e}", file=sys.stderr)
        return 1
    if not ok:
        print(f"    case: {case.get('about', '')}\n    trace: {trace}", file=sys.stderr)
        return 1
    if rollgame and not keep:
        for name in ("script.json", "trace.jsonl"):
            os.remove(os.path.join(folder, name))
        os.rmdir(folder)
    print(f"ok: {case_name}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
