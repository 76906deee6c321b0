"""The peer of the trace-plot benchmark: matplotlib drawing the same trace
as one line plot of the same size into a PNG, the way a user would plot it.

    python3 matplotlib_line_plot.py TRACE.raw OUT.png WIDTH HEIGHT

TRACE.raw holds every time and then every intensity as 64-bit floats.
Prints the seconds from making the figure to the written file (the data
is read first, and not timed).
"""
import sys
import time

import numpy as np
import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402


def main():
    raw, out, width, height = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    data = np.fromfile(raw, dtype=np.float64)
    times, intensities = data[: data.size // 2], data[data.size // 2 :]
    start = time.perf_counter()
    figure = plt.figure(figsize=(width / 100, height / 100), dpi=100)
    axes = figure.add_subplot()
    axes.plot(times, intensities, linewidth=1, color="#1f4ea0")
    axes.set_title("Chromatogram")
    axes.set_xlabel("Time (min)")
    axes.set_ylabel("Abundance")
    figure.savefig(out)
    print(time.perf_counter() - start)


if __name__ == "__main__":
    main()
