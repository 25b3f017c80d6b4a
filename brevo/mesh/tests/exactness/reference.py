#!/usr/bin/env python3
"""Expected results of brevo's float arithmetic, computed independently of brevo.

Python's floats are IEEE doubles with correctly rounded + - * / and sqrt; struct's 'f' format rounds
a double to the nearest single. Every operation below follows brevo's rules: operands are singles,
each step runs in double, and each stored result is rounded to single.

Prints C++ initialisers with hex floats for ExactnessTest.cpp (mesh) and, for the whole object, the
LightWave file that ExactnessTest.cpp (frame) expects. reference.txt beside this script is its output.
Run: python3 reference.py > reference.txt
"""
import math
import random
import struct


def single(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


def sub(a, b):
    return [single(a[i] - b[i]) for i in range(3)]


def dot(a, b):
    return single((a[1] * b[1] + a[0] * b[0]) + a[2] * b[2])


def cross(a, b):
    return [single(a[1] * b[2] - a[2] * b[1]),
            single(a[2] * b[0] - a[0] * b[2]),
            single(a[0] * b[1] - a[1] * b[0])]


def length(v):
    return single(math.sqrt(dot(v, v)))


def unit(v):
    size = length(v)
    if size == 0.0:
        return [0.0, 0.0, 0.0]
    return [single(c / size) for c in v]


def plane_normal(p0, p1, p2):
    return unit(cross(sub(p1, p0), sub(p2, p0)))


def apex_offset(a, b, apex):
    along = unit(sub(b, a))
    return cross(cross(along, sub(apex, a)), along)


def hexf(x):
    if x == 0.0:
        return '-0x0p+0f' if math.copysign(1.0, x) < 0 else '0x0p+0f'
    mantissa, exponent = x.hex().split('p')
    mantissa = mantissa.rstrip('0').rstrip('.')
    return '%sp%sf' % (mantissa, exponent)


def vec(v):
    return '{%s}' % ', '.join(hexf(c) for c in v)


rng = random.Random(15)


def coordinate(scale):
    return single(rng.uniform(-scale, scale))


def point(scale):
    return [coordinate(scale) for _ in range(3)]


def near(p, q, t, lift):
    """A point at fraction t along p -> q, moved off the line by a little noise: near-flat cases."""
    return [single(p[i] + t * (q[i] - p[i]) + rng.uniform(-lift, lift)) for i in range(3)]


def plane_cases():
    print('// PlaneNormal(p0, p1, p2): p0, p1, p2, normal')
    for k in range(32):
        scale = [1.0, 100.0, 1e-3, 3e4][k % 4]
        p0, p1 = point(scale), point(scale)
        p2 = near(p0, p1, rng.uniform(-1, 2), scale * 1e-4) if k % 3 == 0 else point(scale)
        print('{%s, %s,\n %s, %s},' % (vec(p0), vec(p1), vec(p2), vec(plane_normal(p0, p1, p2))))


def fold_cases():
    """Triangles t = (p0, p1, p2) and g = (p1, p0, p3) sharing the edge p0 -> p1 (vert0 = p0)."""
    print('// Folds across p0 -> p1: p0, p1, p2, p3, ApexOffset(edge, g), BendAcrossEdge(t, p0, p1),')
    print('// BendAcrossEdge(g, p1, p0)')
    for k in range(32):
        scale = [1.0, 50.0, 1e-2, 2e3][k % 4]
        p0, p1, p2 = point(scale), point(scale), point(scale)
        if k % 2 == 0:
            # g nearly in t's plane: p3 = p0 + (p0 - p2) * s + (p1 - p0) * t + noise.
            s, t = rng.uniform(0.2, 2), rng.uniform(-0.5, 1.5)
            p3 = [single(p0[i] + (p0[i] - p2[i]) * s + (p1[i] - p0[i]) * t + rng.uniform(-1, 1) * scale * 1e-5)
                  for i in range(3)]
        else:
            p3 = point(scale)
        offset = apex_offset(p0, p1, p3)
        bend_t = dot(plane_normal(p0, p1, p2), offset)
        bend_g = dot(plane_normal(p1, p0, p3), apex_offset(p0, p1, p2))
        print('{%s, %s,\n %s, %s,\n %s, %s, %s},' % (vec(p0), vec(p1), vec(p2), vec(p3), vec(offset),
                                                       hexf(bend_t), hexf(bend_g)))


def whole_object():
    """A near-flat pair: file points as 16.16 fixed point (k / 65536, exact as singles), edges
    (0 1) (1 2) (2 0) (1 3) (3 0), faces (0 1 2) and (3 4 0).

    Stored frame: a file point (x, y, z) is (x, -z, y); written as (x, z, y).
    BuildTopology: T0 = (p0, p1, p2), T1 = (p1, p3, p0); AlignNormals from the seed T0 reaches T1
    across p0 -> p1 (nb0) and winds it (p3, p1, p0). The direction check sums the folds of T0 then
    T1 (the four boundary sides give 0) and reverses both when the sum is below 0: T0 = (p2, p1, p0),
    T1 = (p0, p1, p3), normals negated. MergeFace from T0 merges T1 when the dot of the normals is at
    least 0.9999: across nb0 the quad is (p2, p0, p3, p1), across nb1 (reversed) (p2, p1, p3, p0).
    """
    fixed = [[rng.randint(-2 ** 22, 2 ** 22) for _ in range(3)] for _ in range(3)]
    # p3 completes the parallelogram p2, p0, p3, p1 and is lowered a hair: a fold the sum can see,
    # far below the merge's limit.
    fixed.append([fixed[0][i] + fixed[1][i] - fixed[2][i] - (7 if i == 1 else 0) for i in range(3)])
    file_points = [[k / 65536.0 for k in p] for p in fixed]
    stored = [[single(x), single(-z), single(y)] for x, y, z in file_points]
    p0, p1, p2, p3 = stored
    t0, t1 = [p0, p1, p2], [p3, p1, p0]
    n0, n1 = plane_normal(*t0), plane_normal(*t1)
    folds = [dot(n0, apex_offset(p0, p1, p3)), 0.0, 0.0, 0.0, dot(n1, apex_offset(p0, p1, p2)), 0.0]
    total = 0.0
    for fold in folds:
        total = single(total + fold)
    reverse = total < 0.0
    if reverse:
        n0, n1 = [-c for c in n0], [-c for c in n1]
    merged = dot(n0, n1) >= 0.9999
    if merged:
        polygons = [[2, 1, 3, 0]] if reverse else [[2, 0, 3, 1]]
    else:
        polygons = [[2, 1, 0], [0, 1, 3]] if reverse else [[0, 1, 2], [3, 1, 0]]
    print('// Whole object "Pair": file points as 16.16 fixed point numbers')
    for p in file_points:
        print('//   {%s}' % ', '.join('%d' % round(c * 65536) for c in p))
    print('// normals %s %s, folds %s %s, sum %s, reversed %s, dot %s, merged %s'
          % (vec(plane_normal(*t0)), vec(plane_normal(*t1)), hexf(folds[0]), hexf(folds[4]), hexf(total),
             reverse, hexf(dot(n0, n1)), merged))
    name = b'Pair\0\0'
    pnts = b''.join(struct.pack('>fff', p[0], -p[1], p[2]) for p in stored)
    pols = b''.join(struct.pack('>%dH' % (len(c) + 2), len(c), *c, 1) for c in polygons)
    body = b'LWOB'
    for chunk_id, content in ((b'SRFS', name), (b'PNTS', pnts), (b'POLS', pols)):
        body += chunk_id + struct.pack('>I', len(content)) + content
    lwob = b'FORM' + struct.pack('>I', len(body)) + body
    print('// The written file:')
    print('"%s"' % ''.join('\\x%02x' % byte for byte in lwob))


plane_cases()
fold_cases()
whole_object()
