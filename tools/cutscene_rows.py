#!/usr/bin/env python3
"""Turns cutscene scripts written in the shorthand into CUTSCENE_SCRIPT rows (game/story/story_cutscenes.h).

One script a line on stdin, its fields separated by '|' (a Markdown table row also does; backticks are
dropped): the class name first, then the places before the steps and the steps, the last two fields.

  places: '-', or '; '-separated items: 'keep scroll throughout' and 'Ke -200,225' (a character placed)
  steps:  ' · '-separated 'N WAIT: ACTORS[; EXTRA]...' with WAIT 'arrive', 't240' (frames) or
          'talk 1111' (a conversation), ACTORS 'no actors' or ', '-separated 'Ke.0 455,200/60' (character,
          action, 'b' for the boss side, target, frames), and EXTRA 'effect K at X,Y after D', 'fade F',
          'clear BG effects' or 'keep scroll'.

The rows go to stdout. A line that breaks the shorthand or the director's bounds stops the run.
"""
import re
import sys

CHARACTERS = ("Ka", "Ar", "Ch", "Ke", "Ga", "A1", "A2", "A3")
MAX_STEPS = 25
MAX_ACTORS = 5
WIDTH = 120

STEP = re.compile(r"(\d+) (arrive|t(\d+)|talk (\d+)): (.*)$")
ACTOR = re.compile(r"(\w\w)\.(\d+)(b?) (-?\d+),(-?\d+)/(\d+)$")
PLACE = re.compile(r"(\w\w) (-?\d+),(-?\d+)$")
EFFECT = re.compile(r"effect (\d) at (-?\d+),(-?\d+) after (\d+)$")
FADE = re.compile(r"fade (\d+)$")


def fail(name, text):
    sys.exit(f"{name}: {text}")


def actor(name, text):
    m = ACTOR.match(text)
    if not m or m.group(1) not in CHARACTERS:
        fail(name, f"bad actor row '{text}'")
    who, action, boss, x, y, frames = m.groups()
    side = ", .BossSide = 1" if boss else ""
    return f"{{.Who = {who}, .Action = {int(action)}{side}, .To = {{{int(x)}, {int(y)}}}, .Frames = {int(frames)}}}"


def step(name, index, text):
    m = STEP.match(text)
    if not m or int(m.group(1)) != index:
        fail(name, f"step {index} expected, got '{text}'")
    _, wait, frames, talk, rest = m.groups()
    fields = []
    if frames:
        fields += ["Wait = Timed", f"Frames = {int(frames)}"]
    elif talk:
        fields += ["Wait = Talk", f"Conversation = {int(talk)}"]
    else:
        fields += ["Wait = Arrive"]
    parts = rest.split("; ")
    actors = [] if parts[0] == "no actors" else [actor(name, a) for a in parts[0].split(", ")]
    if len(actors) > MAX_ACTORS:
        fail(name, f"step {index} has {len(actors)} actor rows")
    extras = []
    for extra in parts[1:]:
        if (e := EFFECT.match(extra)):
            kind, x, y, delay = map(int, e.groups())
            extras.append(f"Effect = {{.Kind = {kind}, .At = {{{x}, {y}}}, .Delay = {delay}}}")
        elif (f := FADE.match(extra)):
            extras.append(f"Fade = {int(f.group(1))}")
        elif extra == "clear BG effects":
            extras.append("ClearBGEffects = 1")
        elif extra == "keep scroll":
            extras.append("KeepBGScroll = 1")
        else:
            fail(name, f"bad extra '{extra}' in step {index}")
    # The fields in the order CUTSCENE_STEP declares them.
    order = ["Wait", "Frames", "Conversation", "Actors", "Effect", "Fade", "ClearBGEffects", "KeepBGScroll"]
    extras.sort(key=lambda e: order.index(e.split(" ")[0]))
    return fields, actors, extras


def format_step(fields, actors, extras):
    indent = " " * 8
    parts = [f".{f}" for f in fields]
    if actors:
        parts.append(".Actors = {" + ", ".join(actors) + "}")
    parts += [f".{e}" for e in extras]
    line = indent + "{" + ", ".join(parts) + "},"
    if len(line) <= WIDTH:
        return [line]
    head = indent + "{" + ", ".join(f".{f}" for f in fields) + ","
    lines = [head]
    if actors:
        lead = indent + " .Actors = {"
        for i, a in enumerate(actors):
            last = i == len(actors) - 1
            lines.append((lead if i == 0 else " " * len(lead)) + a + ("}" if last else ","))
    tail = [f".{e}" for e in extras]
    if tail:
        lines[-1] += ","
        for i, e in enumerate(tail):
            lines.append(indent + " " + e + ("," if i < len(tail) - 1 else ""))
    lines[-1] += "},"
    return lines


def script(line):
    fields = [f.strip().replace("`", "") for f in line.strip().strip("|").split("|")]
    name, places, steps = fields[0], fields[-2], fields[-1]
    out = [f"const CUTSCENE_SCRIPT {name}Data{{"]
    keep = False
    placed = []
    if places != "-":
        for item in places.split("; "):
            if item == "keep scroll throughout":
                keep = True
                continue
            m = PLACE.match(item)
            if not m or m.group(1) not in CHARACTERS:
                fail(name, f"bad place '{item}'")
            placed.append(f"{{.Who = {m.group(1)}, .At = {{{int(m.group(2))}, {int(m.group(3))}}}}}")
    if keep:
        out.append("    .KeepBGScroll = 1,")
    if placed:
        out.append("    .Places = {" + ", ".join(placed) + "},")
    texts = steps.split(" · ")
    if len(texts) > MAX_STEPS:
        fail(name, f"{len(texts)} steps")
    out.append("    .Steps = {")
    for i, text in enumerate(texts):
        out += format_step(*step(name, i, text))
    out.append("    }};")
    return "\n".join(out)


def main():
    rows = [script(line) for line in sys.stdin if line.strip()]
    print("\n\n".join(rows))


if __name__ == "__main__":
    main()
