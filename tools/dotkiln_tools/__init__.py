"""The Python helpers of dotkiln's tools: the sample, its checks, and the
readers of BDF and finished TrueType fonts they share."""
