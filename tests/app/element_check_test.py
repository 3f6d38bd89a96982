#!/usr/bin/env python3
"""Checks of element_check.py's expectation language against a small hand-made trace (a
launch, a wheel sample, a glide, two level samples, an end, two falling samples, the race
end): each case passes, or fails with the reason and the trace lines it names."""
import contextlib
import io
import json
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import element_check  # noqa: E402

TRACE = [
    {"t": 1.0, "f": 45, "kind": "track", "element": "GliderColider", "event": "launch", "lane": 0,
     "pos": [0, 0.5, 20], "vel": [0, 9, 12]},                                                   # line 1
    {"t": 1.5, "f": 68, "kind": "wheel", "step": 75, "pos": [0, 4.0, 26], "drag": 0.6, "state": "MIN"},  # 2
    {"t": 1.6, "f": 72, "kind": "track", "element": "GliderColider", "event": "glide", "lane": 0,
     "pos": [0, 4.0, 27], "vel": [0, 0, 12]},                                                   # line 3
    {"t": 1.62, "f": 73, "kind": "wheel", "step": 81, "pos": [0, 4.0, 27.2], "drag": 0.6, "state": "MIN"},  # 4
    {"t": 1.64, "f": 74, "kind": "wheel", "step": 82, "pos": [0, 4.002, 27.4], "drag": 0.6, "state": "MIN"},  # 5
    {"t": 2.0, "f": 90, "kind": "track", "element": "GliderColider", "event": "end", "lane": 0,
     "pos": [0, 4.0, 31], "vel": [0, -1, 12]},                                                  # line 6
    {"t": 2.02, "f": 91, "kind": "wheel", "step": 101, "pos": [0, 3.9, 31.2], "drag": 0.6, "state": "MIN"},  # 7
    {"t": 2.04, "f": 92, "kind": "wheel", "step": 102, "pos": [0, 3.5, 31.4], "drag": 0.6, "state": "MIN"},  # 8
    {"t": 9.0, "f": 405, "kind": "race_end", "rank": 1, "slot": 3},                            # line 9
]


def then(event, **extra):
    return dict({"then": {"kind": "track", "event": event}}, **extra)


GLIDE = [then("launch", name="launch"), then("glide", name="glide"), then("end", name="end")]

# (what, expectations, None when they pass, else parts of the failure message)
CASES = [
    ("events in order with field checks", [
        then("launch", name="launch", check=[["vel.1", ">", 5], ["pos.2", "~", 20.0, 0.01]]),
        then("glide", check=[["pos.1", ">", "$launch.pos.1 + 3"]]),
        then("end"), {"then": {"kind": "race_end"}, "check": [["slot", "==", 3]]}], None),
    ("an event out of order", [then("glide"), then("launch")],
     ["expectation 2", "no entry matches after trace line 3", "trace line 3:"]),
    ("a missing event", [then("push")], ["expectation 1", "no entry matches"]),
    ("a failed field check names the entry", [then("glide", check=[["pos.1", ">", 4.5]])],
     ["pos.1 = 4.0, expected > 4.5", "trace line 3:"]),
    ("a reference with arithmetic", [then("launch", name="l"), then("glide", check=[["pos.1", "<", "$l.pos.1 * 2"]])],
     ["pos.1 = 4.0, expected < $l.pos.1 * 2 = 1.0"]),
    ("within: a late match", [then("launch"), then("glide", within=0.5)], ["0.600 s after the last"]),
    ("within: in time", [then("launch"), then("glide", within=0.7)], None),
    ("count between named events", GLIDE + [
        {"count": {"kind": "wheel"}, "from": "glide", "to": "end", "is": 2},
        {"count": {"kind": "track", "event": "launch"}, "is": 1}], None),
    ("a wrong count lists the entries", GLIDE + [{"count": {"kind": "wheel"}, "from": "launch", "to": "end", "is": 1}],
     ["3 entries match, expected 1", "trace line 2:", "trace line 5:"]),
    ("steady samples during the glide, falling after the end", GLIDE + [
        {"samples": {"kind": "wheel"}, "from": "glide", "to": "end", "steady": [["pos.1", 0.005]], "at_least": 2},
        {"samples": {"kind": "wheel"}, "from": "end", "trend": ["pos.1", "down"], "all": [["drag", "==", 0.6]]}],
     None),
    ("samples that move more than the tolerance", GLIDE + [
        {"samples": {"kind": "wheel"}, "from": "glide", "to": "end", "steady": [["pos.1", 0.001]]}],
     ["pos.1 went from 4.0 to 4.002", "trace line 4:", "trace line 5:"]),
    ("a trend the wrong way", GLIDE + [{"samples": {"kind": "wheel"}, "from": "end", "trend": ["pos.1", "up"]}],
     ["pos.1 went from 3.9 to 3.5, expected up"]),
    ("a sample failing an all condition is named", [
        {"samples": {"kind": "wheel"}, "all": [["pos.1", ">=", 3.9]]}],
     ["sample 5 of 5: pos.1 = 3.5, expected >= 3.9", "trace line 8:"]),
    ("where chooses the samples", [
        {"samples": {"kind": "wheel"}, "where": [["pos.2", ">", 31]], "all": [["pos.1", "<", 4]], "at_least": 2}], None),
    ("too few samples", [{"samples": {"kind": "wheel"}, "where": [["pos.2", ">", 99]]}],
     ["0 samples, expected at least 1"]),
    ("a field the entry lacks", [then("launch", check=[["radius", ">", 1]])], ["no field radius"]),
    ("steady and trend on a field the samples lack", [
        {"samples": {"kind": "wheel"}, "steady": [["radius", 0.1]]},
        {"samples": {"kind": "wheel"}, "trend": ["radius", "up"]}],
     ["radius went from", "expectation 1", "expectation 2"]),
    ("a known fault that shows passes", [
        {"samples": {"kind": "wheel"}, "all": [["pos.1", ">=", 3.9]], "known_fault": "falls"}], None),
    ("a known fault that no longer shows fails", [
        {"count": {"kind": "race_end"}, "is": 1, "known_fault": "two race ends"}],
     ["the known fault no longer shows"]),
]

# Case mistakes are told apart from failed expectations.
BAD_CASES = [
    ("reference to an unnamed entry", [then("glide", check=[["pos.1", ">", "$nobody.pos.1"]])], "no earlier \"then\" named"),
    ("unknown operator", [then("glide", check=[["pos.1", "=>", 1]])], "unknown condition operator"),
    ("unknown expectation", [{"expect": 1}], "needs \"then\", \"count\" or \"samples\""),
    ("range bound never named", [{"count": {"kind": "wheel"}, "from": "later", "is": 0}], "range bound 'later'"),
    ("a then marked as a known fault", [dict(then("glide"), known_fault="x")], "cannot be a known fault"),
]


def check(expectations):
    """Exit status and standard error of the checker on TRACE."""
    with tempfile.TemporaryDirectory() as folder:
        trace = os.path.join(folder, "trace.jsonl")
        case = os.path.join(folder, "case.json")
        with open(trace, "w") as f:
            f.write("".join(json.dumps(e) + "\n" for e in TRACE))
        with open(case, "w") as f:
            json.dump({"about": "fixture", "expect": expectations}, f)
        err, out = io.StringIO(), io.StringIO()
        with contextlib.redirect_stderr(err), contextlib.redirect_stdout(out):
            status = element_check.main(["--trace", trace, case])
        return status, err.getvalue()


def main():
    problems = []
    for what, expectations, wanted in CASES:
        status, err = check(expectations)
        if wanted is None and status != 0:
            problems.append(f"{what}: expected to pass, failed with:\n{err}")
        elif wanted is not None:
            if status != 1:
                problems.append(f"{what}: expected to fail, passed")
            for part in wanted:
                if part not in err:
                    problems.append(f"{what}: {part!r} not in the failure message:\n{err}")
    for what, expectations, wanted in BAD_CASES:
        status, err = check(expectations)
        if status != 1 or "the case is wrong" not in err or wanted not in err:
            problems.append(f"{what}: expected 'the case is wrong: ...{wanted}...', got {status}:\n{err}")
    for p in problems:
        print("FAIL", p, file=sys.stderr)
    print("ok: element_check" if not problems else f"{len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
