"""The plot of a sweep (SVG): one panel per counter, each variant a median line over game minutes
with a band from the 10th to the 90th percentile, and below them a table of the median time to each
milestone, variants side by side."""

from __future__ import annotations

import io
import math

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402  (the back end is chosen first)

from .results import write_atomic  # noqa: E402

# The same results give the same file.
matplotlib.rcParams["svg.hashsalt"] = "woldkeep-sweep"
matplotlib.rcParams["svg.fonttype"] = "none"

COLUMNS = 3


def label(key: str) -> str:
    """A counter's or milestone's key as words: "wool_produced.white" -> "wool produced: white"."""
    return key.replace(".", ": ").replace("_", " ")


def clock(seconds: float) -> str:
    s = int(round(seconds))
    return f"{s // 60}:{s % 60:02d}"


def milestone_cell(m: dict | None) -> str:
    if not m or m["median"] is None:
        return "—"
    cell = clock(m["median"])
    return cell if m["reached"] == m["runs"] else f"{cell} ({m['reached']}/{m['runs']})"


def column_label(variant: dict, seeds: int) -> str:
    """A variant's name, with how many of its runs the figures hold where not all."""
    return variant["name"] if variant["runs"] == seeds else f"{variant['name']} ({variant['runs']}/{seeds} runs)"


def plot(result: dict, path: str, metrics: list[str] | None = None) -> None:
    """Writes the plot of `result` (see aggregate.aggregate) to `path` as SVG."""
    metrics = [m for m in (metrics or result["metrics"]) if m in result["metrics"]]
    variants = result["variants"]
    milestones = result["milestones"]
    cols = max(1, min(COLUMNS, len(metrics)))
    rows = math.ceil(len(metrics) / cols) if metrics else 0
    # Heights in inches: the title and legend, a row of panels each, the milestone table.
    head, panel, table_height = 1.0, 3.3, (0.9 + 0.24 * (len(milestones) + 1) if milestones else 0)
    height = head + panel * rows + table_height
    fig = plt.figure(figsize=(5.2 * cols, height))
    heights = [panel] * rows + ([table_height] if milestones else [])
    grid = fig.add_gridspec(len(heights), cols, height_ratios=heights, hspace=0.55, wspace=0.28,
                            top=1 - head / height, bottom=0.02)

    for k, metric in enumerate(metrics):
        ax = fig.add_subplot(grid[k // cols, k % cols])
        for i, v in enumerate(variants):
            points = [p for p in v["series"].get(metric, []) if p["median"] is not None]
            if not points:
                continue
            x = [p["minute"] for p in points]
            colour = f"C{i % 10}"
            ax.fill_between(x, [p["p10"] for p in points], [p["p90"] for p in points], color=colour, alpha=0.2, lw=0)
            ax.plot(x, [p["median"] for p in points], color=colour, lw=1.8, label=v["name"])
        ax.set_title(label(metric), fontsize=10)
        ax.set_xlabel("game minutes", fontsize=8)
        ax.tick_params(labelsize=8)
        ax.grid(alpha=0.3)
        ax.set_xlim(0, result["minutes"])

    if milestones:
        ax = fig.add_subplot(grid[rows, :])
        ax.axis("off")
        cells = [[milestone_cell(v["milestones"].get(key)) for v in variants] for key in milestones]
        table = ax.table(
            cellText=cells,
            rowLabels=[label(key) for key in milestones],
            colLabels=[column_label(v, len(result["seeds"])) for v in variants],
            loc="upper center",
            cellLoc="center",
            colWidths=[min(0.18, 0.7 / max(1, len(variants)))] * len(variants),
        )
        table.auto_set_font_size(False)
        table.set_fontsize(8)
        table.scale(1, 1.25)
        for i in range(len(variants)):
            table[0, i].get_text().set_color(f"C{i % 10}")
        ax.set_title("median time to each milestone (m:ss; runs that reached it, where not all did)", fontsize=10)

    runs = sum(v["runs"] for v in variants)
    fig.suptitle(
        f"{len(variants)} variants × {len(result['seeds'])} seeds, {result['minutes']:g} game minutes"
        f" ({runs} runs): median and 10th–90th percentile",
        fontsize=12,
        y=1 - 0.2 / height,
    )
    handles = [plt.Line2D([], [], color=f"C{i % 10}", lw=2) for i in range(len(variants))]
    fig.legend(handles, [column_label(v, len(result["seeds"])) for v in variants], loc="upper center",
               ncol=min(6, len(variants)), bbox_to_anchor=(0.5, 1 - 0.45 / height), fontsize=9, frameon=False)
    svg = io.StringIO()
    fig.savefig(svg, format="svg", metadata={"Date": None}, bbox_inches="tight")
    plt.close(fig)
    write_atomic(path, svg.getvalue())
