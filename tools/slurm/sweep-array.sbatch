#!/bin/bash
# One Slurm array job per run of a planned sweep. With N tasks (`woldkeep-sweep plan` prints N):
#
#   woldkeep-sweep plan sweep.toml --out /shared/results --game /opt/woldkeep/bin/woldkeep
#   job=$(sbatch --parsable --array=0-$((N - 1)) tools/slurm/sweep-array.sbatch /shared/results)
#   sbatch --dependency=afterany:$job --wrap "woldkeep-sweep aggregate /shared/results"
#
# The results folder must be on a file system every node sees; each task writes its own
# runs/NNNN.json there. A task that fails is recorded as failed and the others are unaffected.
#SBATCH --job-name=woldkeep-sweep
#SBATCH --cpus-per-task=1
#SBATCH --mem=1G
#SBATCH --time=01:00:00
#SBATCH --output=woldkeep-sweep-%A_%a.log
set -euo pipefail
results=${1:?usage: sbatch --array=0-N sweep-array.sbatch RESULTS_FOLDER}
exec woldkeep-sweep task "$results" "$SLURM_ARRAY_TASK_ID"
