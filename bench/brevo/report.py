#!/usr/bin/env python3
"""Prints brevo_bench's figures from its JSON report: bench/brevo/report.py BREVO_BENCH.json"""
import json
import sys

with open(sys.argv[1]) as f:
    report = json.load(f)

# Per benchmark, the least over the repetitions of each one's median run, in ns per face. Names:
# "<kind>/<faces>/<step>" and "process/<kind>/<faces>/<program>".
least = {}
for b in report["benchmarks"]:
    if b.get("aggregate_name") == "min" and "median_per_face" in b:
        least[b["run_name"].split("/iterations:")[0]] = b["median_per_face"] * 1e9

steps = ["Read", "BuildTopology", "ClassifyClosure", "AlignNormals", "CheckDirections", "MergeFace", "Write",
         "Conversion"]
kinds = []
sizes = {}
for b in report["benchmarks"]:
    parts = b["run_name"].split("/")
    if parts[0] == "process":
        parts = parts[1:]
    kind, faces = parts[0], int(parts[1])
    if kind not in sizes:
        kinds.append(kind)
        sizes[kind] = []
    if faces not in sizes[kind]:
        sizes[kind].append(faces)

def per_face_ns(name):
    return least[name]

if least:
    print("\nbrevo: time per face in ns (median run, least of the repetitions)\n")
    print("%-11s %6s " % ("shape", "faces") + " ".join("%9s" % s[:9] for s in steps))
    for kind in kinds:
        for faces in sizes[kind]:
            print("%-11s %6d " % (kind, faces) +
                  " ".join("%9.1f" % per_face_ns("%s/%d/%s" % (kind, faces, s)) for s in steps))

    print("\nbrevo: time per face at the largest size / at 4 000 faces (linear: about 1; the aim: at most 1.5;")
    print("-: under 1 ns per face, a step that stops at the first edge that decides)\n")
    print("%-11s %6s " % ("shape", "faces") + " ".join("%9s" % s[:9] for s in steps))
    for kind in kinds:
        largest = max(sizes[kind])
        cells = []
        for s in steps:
            at4000 = per_face_ns("%s/4000/%s" % (kind, s))
            if at4000 < 1.0:
                cells.append("%9s" % "-")
                continue
            ratio = per_face_ns("%s/%d/%s" % (kind, largest, s)) / at4000
            cells.append("%8.2f%s" % (ratio, "!" if ratio > 1.5 else " "))
        print("%-11s %6d " % (kind, largest) + " ".join(cells))

    print("\nbrevo: the direction check in ms per run, in its plain form (all triangles scanned once per part)")
    print("and as built (one pass over the triangles grouped by part); both give the same result\n")
    print("%-11s %6s %7s %12s %10s %9s" % ("shape", "faces", "parts", "scanning", "one pass", "speed-up"))
    for kind in kinds:
        for faces in (4000, max(sizes[kind])):
            name = "%s/%d/" % (kind, faces)
            scan = least[name + "CheckDirectionsByScanningEachPart"] * faces / 1e6
            grouped = least[name + "CheckDirections"] * faces / 1e6
            parts = {"triangles": faces, "tetrahedra": faces // 4}.get(kind, 1)
            print("%-11s %6d %7d %12.2f %10.2f %9.0f" % (kind, faces, parts, scan, grouped, scan / grouped))

# Whole processes, run in turn in each iteration: per counter the least over the repetitions. The
# ratios are taken of the times printed beside them: the least of a ratio taken per repetition would
# pick the repetition where the other program ran slowest.
process = {}
for b in report["benchmarks"]:
    name = b["run_name"].split("/iterations:")[0]
    if b.get("aggregate_name") == "min" and name.startswith("process/"):
        process[name] = b

print("\nWhole process side by side: brevo on the Imagine file, assimp info on the same mesh as binary PLY")
print("(ms per run, median and least; brevo / assimp info of the medians and of the least runs, !: above the")
print("aim of 0.2; page faults per run; peak resident memory in MiB)\n")
print("%-11s %6s %15s %15s %9s %9s %7s %7s %7s %7s" % ("shape", "faces", "brevo med/min", "assimp med/min",
      "ratio med", "ratio min", "faults", "peak", "assimp", "assimp"))
print("%-11s %6s %15s %15s %9s %9s %7s %7s %7s %7s" % ("", "", "", "", "", "", "brevo", "brevo", "faults",
      "peak"))

def ratio_cell(value):
    return "%8.2f%s" % (value, "!" if value > 0.2 else " ")

for kind in kinds:
    for faces in sizes[kind]:
        b = process.get("process/%s/%d/side_by_side" % (kind, faces))
        if b is None:
            continue
        print("%-11s %6d %7.1f/%-7.1f %7.1f/%-7.1f %9s %9s %7.0f %7.1f %7.0f %7.1f" % (
            kind, faces, b["brevo_median_ms"], b["brevo_min_ms"], b["assimp_median_ms"], b["assimp_min_ms"],
            ratio_cell(b["brevo_median_ms"] / b["assimp_median_ms"]), ratio_cell(b["brevo_min_ms"] / b["assimp_min_ms"]),
            b["brevo_faults"], b["brevo_peak_mb"],
            b["assimp_faults"], b["assimp_peak_mb"]))

# What a run costs before the object counts (the smallest object, a tetrahedron), and what each further
# face costs: the rise from 4 000 faces to the largest, per face.
smallest = process.get("process/tetrahedra/4/side_by_side")
if smallest is not None:
    print("\nbrevo: fixed cost, the 4-face object: %.2f ms median, %.2f ms least (aim: at most 0.5 ms)" % (
        smallest["brevo_median_ms"], smallest["brevo_min_ms"]))
    print("\nbrevo: cost per face from 4 000 faces to the largest, ns (aim: at most 110)\n")
    print("%-11s %6s %9s %9s" % ("shape", "faces", "median", "least"))
    for kind in kinds:
        at4000 = process.get("process/%s/4000/side_by_side" % kind)
        faces = max(sizes[kind])
        largest = process.get("process/%s/%d/side_by_side" % (kind, faces))
        if at4000 is None or largest is None:
            continue
        cells = []
        for figure in ("brevo_median_ms", "brevo_min_ms"):
            ns = (largest[figure] - at4000[figure]) * 1e6 / (faces - 4000)
            cells.append("%8.1f%s" % (ns, "!" if ns > 110 else " "))
        print("%-11s %6d %s" % (kind, faces, " ".join(cells)))
sphere = process.get("process/sphere/%d/side_by_side" % max(sizes.get("sphere", [0])))
if sphere is not None:
    print("\nbrevo: peak memory on the largest sphere: %.1f MiB (aim: at most 6 MiB)" % sphere["brevo_peak_mb"])

print("\nbrevo to binary glTF beside brevo to LightWave, whole processes in the same rounds (ms per run,")
print("median and least; .glb / .lwo of the medians, of the least runs and of the peak resident memory;")
print("the aims: at most 1.1 for the time, 1.2 for the memory)\n")
print("%-11s %6s %15s %15s %11s %11s %9s %9s %9s" % ("shape", "faces", ".lwo med/min", ".glb med/min",
      "ratio med", "ratio min", ".lwo peak", ".glb peak", "peak ratio"))
for kind in kinds:
    faces = max(sizes[kind])
    b = process.get("process/%s/%d/side_by_side" % (kind, faces))
    if b is None:
        continue
    print("%-11s %6d %7.1f/%-7.1f %7.1f/%-7.1f %11.2f %11.2f %9.1f %9.1f %9.2f" % (
        kind, faces, b["brevo_median_ms"], b["brevo_min_ms"], b["brevo_glb_median_ms"], b["brevo_glb_min_ms"],
        b["brevo_glb_median_ms"] / b["brevo_median_ms"], b["brevo_glb_min_ms"] / b["brevo_min_ms"],
        b["brevo_peak_mb"], b["brevo_glb_peak_mb"], b["brevo_glb_peak_mb"] / b["brevo_peak_mb"]))
