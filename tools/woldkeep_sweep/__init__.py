"""Seed and parameter sweeps of Woldkeep's headless bot runs, on Dask distributed."""
