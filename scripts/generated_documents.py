# The generated documents of scripts/compare-output and scripts/golden-output:
# random ChiWriter documents of the shipped fonts, with the constructs that
# conversion must take apart (tied half-lines, rules, drawn grids, escapes).
# The same seed gives the same documents on every machine.

HEADER = ("\\1cw 3.16\r\n\\U1STANDARD\r\n\\U2ITALIC\r\n\\U3BOLD\r\n\\U4MATHI\r\n"
          "\\U5MATHII\r\n\\U6GREEK\r\n\\U7LINEDRAW\r\n\\U8RUSSIAN\r\n\\U9UNKNOWN\r\n"
          "\\pPL  129\r\n")
KEYS = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ,.;:()[]{}=+-/<>|'`~!@#$%^&*_?\""


def random_line(rng, width):
    out = []
    for _ in range(rng.randint(0, width)):
        r = rng.random()
        if r < 0.08:
            out.append("\\" + rng.choice("123456789"))
        elif r < 0.10:
            out.append("\\" + rng.choice("F^[ \\,/"))
        elif r < 0.13:
            out.append(rng.choice("\xc4\xcd\xb3\xba"))
        else:
            out.append(rng.choice(KEYS))
    return "".join(out)


def random_document(rng):
    lines = [HEADER]
    for _ in range(rng.randint(1, 40)):
        kind = rng.random()
        width = rng.choice([5, 20, 60, 120])
        if kind < 0.5:
            lines.append(random_line(rng, width) + "\r\n")
        elif kind < 0.8:
            # A text line with half-lines tied above and below it.
            for _ in range(rng.randint(1, 3)):
                lines.append("\\+" + random_line(rng, width) + "\r\n")
            lines.append(random_line(rng, width) + "\r\n")
            for _ in range(rng.randint(0, 3)):
                lines.append("\\-" + random_line(rng, width) + "\r\n")
        elif kind < 0.9:
            # A drawn grid.
            rule = "\\7" + "\xc4" * width
            for _ in range(rng.randint(2, 4)):
                lines.append("\\+" + rule + "\r\n")
                lines.append("\\-\\1" + random_line(rng, width // 2) + "\r\n")
            lines.append(rule + "\r\n")
        elif kind < 0.95:
            lines.append(rng.choice(["\\H", "\\F", "\\N", "\\S"]) + "\r\n")
            lines.append(random_line(rng, width) + "\r\n\\=\r\n")
        else:
            lines.append("\r\n")
    return ("".join(lines) + "\x1a").encode("latin-1")
