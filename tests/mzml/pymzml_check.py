"""Reads an mzML file with pymzml, a reader independent of ours, and prints
what the cross-check compares: the number of spectra and of MS1 spectra,
the sum of the MS1 spectra's intensities (the summed TIC), and the peaks
of the MS1 spectrum nearest a time (the earlier on a tie).

    pymzml_check.py FILE MINUTES
"""
import sys

import pymzml


def main():
    path, minutes = sys.argv[1], float(sys.argv[2])
    spectra = ms1 = 0
    tic = 0.0
    best = None
    for spectrum in pymzml.run.Reader(path):
        spectra += 1
        if spectrum.ms_level != 1:
            continue
        ms1 += 1
        tic += float(sum(spectrum.i))
        time = spectrum.scan_time_in_minutes()
        distance = abs(time - minutes)
        if best is None or distance < best[0] or (distance == best[0] and time < best[1]):
            best = (distance, time, list(zip(spectrum.mz, spectrum.i)))
    print("spectra", spectra)
    print("ms1", ms1)
    print("tic %.17g" % tic)
    print("time %.17g" % best[1])
    for mz, intensity in best[2]:
        print("peak %.17g %.17g" % (mz, intensity))


main()
