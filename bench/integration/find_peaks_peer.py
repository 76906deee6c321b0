"""The peer of the integration benchmark: scipy's find_peaks on the same
trace, with the same least prominence, as a user would find its peaks.

    python3 find_peaks_peer.py TRACE.raw PROMINENCE

TRACE.raw holds every time and then every intensity as 64-bit floats.
Prints the seconds find_peaks took (the data is read first, and not
timed) and the number of peaks it found.
"""
import sys
import time

import numpy as np
from scipy.signal import find_peaks


def main():
    raw, prominence = sys.argv[1], float(sys.argv[2])
    data = np.fromfile(raw, dtype=np.float64)
    intensities = data[data.size // 2 :]
    start = time.perf_counter()
    peaks, _ = find_peaks(intensities, prominence=prominence)
    print("%.6f %d" % (time.perf_counter() - start, len(peaks)))


main()
